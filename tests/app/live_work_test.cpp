#include "standins/engine/toy_set.hpp"
#include "tests/app/harness/real_computer.hpp"
#include "tests/support/build_folders.hpp"

namespace vendarilo::test {
namespace {

class LiveWork : public testing::Test {
protected:
    LiveWork() {
        ann.sign_in();
        bob.sign_in("bob@example.com", "dev_bob");
        project = service.add_project("ann@example.com", "Demo");
        service.add_member(project, "bob@example.com", standin::Role::Editor);
        const standin::ToySet song{.tracks = {{.name = "Bass", .notes = "C G", .plugins = {{"Toy Synth", "warm"}}}}};
        service.add_version(project, "ann@example.com", {.set = song.text()});
        for (auto* const computer : {&ann, &bob}) open_project(*computer);
    }

    void open_project(RealComputer& computer) const {
        computer.start();
        computer.page.await_path("/app");
        // Waits for the connection by asking the page, so the page has to be there first.
        computer.start_live_program();
        computer.page.follow("/app/shared/" + project);
        computer.page.await_path("/app/shared/" + project);
        computer.page.click("#open");
        computer.page.await_text("Opened in Live.");
    }

    static void tell_live(RealComputer& computer, std::vector<std::string> request) {
        computer.session.output_of(source_folder() / "standins/tools/live-control", std::move(request));
    }

    // Reads the newest version from the service, not from either computer's disk.
    std::string head_outline() const {
        const auto now = service.project(project);
        return must(parse_as<standin::ToySet>(now.set_of(must(now.head())))).outline();
    }

    // Declared before the computers, which hold a reference to it, so it is destroyed after them.
    standin::Service service;
    std::string project;
    RealComputer ann{service};
    RealComputer bob{service};
};

TEST_F(LiveWork, GoesFromTwoPeopleJoiningToAVersionOfWhatWasNeverSavedByHand) {
    ann.page.click("#live-join");
    ann.page.await_text("Ann (you)");

    // Bob saves a track that he has not shared. Joining therefore warns him first, and the button
    // he presses keeps his set as a copy.
    tell_live(bob, {"edit", "Keys", "Am"});
    tell_live(bob, {"save"});
    bob.page.click("#live-join");
    bob.page.await_text("Switching would drop everything on Keys.");
    bob.page.click("#outcome button");
    bob.page.await_text("Your set was kept as Song (my copy ");

    ann.page.await_text("Bob, editor");
    ann.page.click("#live-rows button");
    ann.page.await_text("Stop following");
    ann.display.screenshot("live-work");

    tell_live(bob, {"disconnect"});
    bob.page.await_text("You are not in live work. Live was closed.");

    // Nobody saves this edit. It still has to be in the newest version once Ann has left, where
    // its notes replace the "C G" of the first version.
    tell_live(ann, {"edit", "Bass", "played live"});
    ann.page.click("#live-leave");
    ann.page.await_text("You are not in live work.");
    EXPECT_EQ(must(ann.page.invoke("collab_live_session", {{"projectId", project}})), nullptr);
    EXPECT_TRUE(eventually([&] { return head_outline() == "Bass: played live"; })) << head_outline();
}

}  // namespace
}  // namespace vendarilo::test
