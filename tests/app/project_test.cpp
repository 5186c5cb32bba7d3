#include "base/files.hpp"
#include "standins/engine/toy_set.hpp"
#include "standins/service/rehearsal.hpp"
#include "tests/app/harness/real_computer.hpp"

namespace vendarilo::test {
namespace {

class Projects : public testing::Test {
protected:
    Projects() {
        service.add_account("bob@example.com", "dev_bob");
        standin::add_rehearsal_routes(service, ann.home());
        ann.sign_in();
        ann.start();
        ann.page.await_path("/app");
        ann.start_live_program();
    }

    // Only fills in the fields. The button pressed next decides whose work it becomes: Ann's with
    // "Save this in Live", Bob's with "Let Bob share this".
    void edit(const std::string& track, const std::string& notes) const {
        ann.page.fill("#track", track);
        ann.page.fill("#notes", notes);
    }

    // Fetched anew on each call, so it can be polled. There has to be a project already, as
    // `at(0)` throws without one.
    standin::Project project() const { return service.project(service.project_ids().at(0)); }

    void create_from_sample_set() const {
        ann.page.click("#choose-set");
        ann.display.choose("Choose an Ableton Live set", ann.add_sample_set());
        // The title is filled in from the chosen set, so waiting for it makes sure that the choice
        // has arrived before Create is pressed.
        ann.page.await(R"(document.forms.create.title.value === "Night Drive")");
        ann.page.press("Create");
        ann.page.await_text("Based on version 1.");
        ann.page.await_path("/app/shared/" + project().id);
    }

    Path folder() const { return ann.home() / "Music/Vendarilo/Projects/Night Drive"; }

    standin::Service service;
    RealComputer ann{service};
};

TEST_F(Projects, GoFromAChosenSetThroughDraftsAndAConflictToEverybodysWork) {
    const auto set = ann.add_sample_set();
    ann.page.click("#choose-set");
    ann.display.choose("Choose an Ableton Live set", set);
    ann.page.await(R"(document.forms.create.title.value === "Night Drive")");

    // The commit gets no answer until `release`, which holds the page at "Uploading: 2 of 2" long
    // enough to be seen and captured.
    service.inject(standin::Fault::silence(), {"POST */blobs/commit"});
    ann.page.press_for("Create", "Uploading: 2 of 2");
    ann.display.screenshot("project-creating");
    ASSERT_TRUE(eventually([&] { return service.faults_struck() == 1; }));
    service.release();
    ann.page.await_path("/app/shared/" + project().id);
    ann.page.await_text("Based on version 1.");

    edit("Keys", "Am");
    ann.page.press_for("Save this in Live", "Live has saved the set.");
    // The draft reaches the service in its own time after Live has saved, hence the polling.
    ASSERT_TRUE(eventually([&] { return project().versions_of_kind("draft").size() == 1; }));
    ann.page.fill("#note", "Keys come in");
    ann.page.press_for("Share", "Version 2 by Ann: Keys come in");

    edit("Vox", "la la");
    ann.page.press_for("Let Bob share this", "Bob has shared version 3.");
    edit("Bass", "Bob's line");
    ann.page.press_for("Let Bob share this", "Bob has shared version 4.");
    // Bob's version 4 and this save both change Bass, so sharing is refused until Ann has taken in
    // his changes.
    edit("Bass", "Ann's line");
    ann.page.press_for("Save this in Live", "Live has saved the set.");
    ann.page.press_for("Share", "Get changes first.");

    ann.page.press_for("Get changes", "You both changed Bass.");
    ann.display.screenshot("project-conflict");
    ann.page.press_for("Combine", "Night Drive (v4).als now has the changes of version 4.");
    // Live now has the combined set open, which is a new file beside the old one, and is still
    // connected.
    EXPECT_EQ(
        ann.page
            .await_event("collab://live",
                         [](const Json& live) {
                             return text_of(member(live, "setPath")).value_or("").ends_with("/Night Drive (v4).als");
                         })
            .at("connected"),
        true);
    ann.page.press_for("Share", "Shared as version 5.");

    // Bass is Ann's although Bob shared his first, Keys comes from version 2 and Vox from Bob's
    // version 3. The service and the file on disk have to agree on this.
    const std::string everybodys = "Bass: Ann's line, Drums: four on the floor, Keys: Am, Vox: la la";
    EXPECT_EQ(must(parse_as<standin::ToySet>(project().set_of(must(project().head())))).outline(), everybodys);
    EXPECT_EQ(must(standin::ToySet::read(folder() / "Night Drive (v4).als")).outline(), everybodys);
    EXPECT_THAT(ann.page.received("collab://error"), testing::IsEmpty());

    ann.page.click("#panel");
    // The window changes its size first and the page follows, so each is awaited before the
    // picture is taken.
    EXPECT_TRUE(eventually([&] { return ann.display.bounds_of("Vendarilo").width == 420; }));
    ann.page.await("innerWidth === 420");
    ann.display.screenshot("project-panel");
}

TEST_F(Projects, ThePageFollowsWhatSavesBringAndNamesTheProjectOfAnError) {
    create_from_sample_set();
    ann.page.press_for("Save this in Live", "Live has saved the set.");
    ann.page.await_text("Last draft at");
    EXPECT_THAT(ann.page.received("collab://status"), testing::IsEmpty()) << "the draft was shown before any poll";

    const auto drafts = folder() / ".vendarilo/drafts";
    // A plain file where the drafts folder belongs makes keeping a draft fail, while Live's own
    // save still succeeds.
    std::filesystem::remove_all(drafts);
    put_file(drafts, "not a folder");
    edit("Keys", "Am");
    ann.page.press_for("Save this in Live", "Live has saved the set.");
    ann.page.await(R"(problem.textContent.startsWith("Night Drive: Could not keep this save as a draft."))");

    // With the way free again, the next save takes the message off the page.
    must(remove_item(drafts));
    edit("Keys", "Em");
    ann.page.press_for("Save this in Live", "Live has saved the set.");
    ann.page.await(R"(problem.textContent === "")");
    // Three saves leave two drafts, as the one in the middle was not kept. The message is checked
    // once more after the second draft has reached the service.
    ASSERT_TRUE(eventually([&] { return project().versions_of_kind("draft").size() == 2; }));
    EXPECT_EQ(must(ann.page.evaluate("problem.textContent")), "");
}

TEST_F(Projects, LetASecondPersonIn) {
    create_from_sample_set();
    ann.page.fill("#guest", "bob@example.com");
    ann.page.press_for("Let them in", "bob@example.com may now open this project and work on it.");
    EXPECT_EQ(project().members.at("bob@example.com"), standin::Role::Editor);

    // A name without an address is turned down on the page, with a hint in place of the earlier
    // success.
    ann.page.fill("#guest", "bob");
    ann.page.press("Let them in");
    ann.page.await(
        R"(document.getElementById("let-in-outcome").textContent === "Give the address of the person to let in.")");
}

}  // namespace
}  // namespace vendarilo::test
