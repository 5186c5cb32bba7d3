#include "standins/engine/toy_set.hpp"
#include "standins/service/rehearsal.hpp"
#include "tests/app/harness/real_computer.hpp"
#include "tests/support/build_folders.hpp"

namespace vendarilo::test {
namespace {

class Projects : public testing::Test {
protected:
    Projects() {
        service.add_account("bob@example.com", "dev_bob");
        standin::add_rehearsal_routes(service, ann.home());
        std::filesystem::copy(source_folder() / "standins/samples", ann.home(),
                              std::filesystem::copy_options::recursive);

        ann.sign_in();
        ann.start();
        ann.session.start(program_folder() / "vendarilo-standin-live",
                          {"--port", std::to_string(ann.live_link_port())});
        ann.page.await_path("/app");
        ann.page.await(R"((await __VENDARILO__.invoke("collab_live")).connected)");
    }

    void click_for(const std::string& selector, const std::string& outcome) const {
        ann.page.click(selector);
        ann.page.await_text(outcome);
    }

    void fill(const std::string& selector, const std::string& value) const {
        must(ann.page.evaluate(
            fmt::format("document.querySelector({}).value = {}", json_text(selector), json_text(value))));
    }

    void edit(const std::string& track, const std::string& notes) const {
        fill("#track", track);
        fill("#notes", notes);
    }

    standin::Project project() const { return service.project(service.project_ids().at(0)); }

    standin::Service service;
    RealComputer ann{service};
};

TEST_F(Projects, GoFromAChosenSetThroughDraftsAndAConflictToEverybodysWork) {
    ann.page.click("#choose-set");
    ann.display.choose("Choose an Ableton Live set", ann.home() / "Night Drive.als");
    ann.page.await(R"(document.forms.create.title.value === "Night Drive")");

    service.inject(standin::Fault::silence(), {"POST */blobs/commit"});
    click_for("#create-project", "Uploading: 2 of 2");
    ann.display.screenshot("project-creating");
    ASSERT_TRUE(eventually([&] { return service.faults_struck() == 1; }));
    service.release();
    ann.page.await_path("/app/shared/" + project().id);
    ann.page.await_text("Based on version 1.");

    edit("Keys", "Am");
    click_for("#save", "Live has saved the set.");
    ASSERT_TRUE(eventually([&] { return project().versions_of_kind("draft").size() == 1; }));
    fill("#note", "Keys come in");
    click_for("#share", "Version 2 by Ann: Keys come in");

    edit("Vox", "la la");
    click_for("#bob-shares", "Bob has shared version 3.");
    edit("Bass", "Bob's line");
    click_for("#bob-shares", "Bob has shared version 4.");
    edit("Bass", "Ann's line");
    click_for("#save", "Live has saved the set.");
    click_for("#share", "Get changes first.");

    click_for("#get-changes", "You both changed Bass.");
    ann.display.screenshot("project-conflict");
    click_for("#outcome button", "Night Drive (v4).als now has the changes of version 4.");
    EXPECT_EQ(
        ann.page
            .await_event("collab://live",
                         [](const Json& live) {
                             return text_of(member(live, "setPath")).value_or("").ends_with("/Night Drive (v4).als");
                         })
            .at("connected"),
        true);
    click_for("#share", "Shared as version 5.");

    const std::string everybodys = "Bass: Ann's line, Drums: four on the floor, Keys: Am, Vox: la la";
    const auto folder = ann.home() / "Music/Vendarilo/Projects/Night Drive";
    EXPECT_EQ(must(parse_as<standin::ToySet>(project().set_of(must(project().head())))).outline(), everybodys);
    EXPECT_EQ(must(standin::ToySet::read(folder / "Night Drive (v4).als")).outline(), everybodys);
    EXPECT_THAT(ann.page.received("collab://error"), testing::IsEmpty());

    ann.page.click("#panel");
    EXPECT_TRUE(eventually([&] { return ann.display.bounds_of("Vendarilo").width == 420; }));
    ann.page.await("innerWidth === 420");
    ann.display.screenshot("project-panel");
}

}  // namespace
}  // namespace vendarilo::test
