/*
 * Follows one project from its first version to its fifth, through sharing, a conflict, an undone
 * merge, a look back and a review. `create_and_open` stores `project_id`, which `project()` and
 * `newest_version` need from then on. The helpers press a button, wait for the page's answer and,
 * where changes come in, for the tracks in Live. Version numbers are written out, so the chapters
 * fit only in this order, and one more share would shift the numbers that follow.
 */
#include "tests/app/harness/tray_host.hpp"
#include "tests/tour/tour.hpp"

namespace vendarilo::test {
namespace {

// Each is a whole set in the form that `outline()` gives, and is compared as text, so the order of
// the tracks counts.
constexpr auto first_idea = "Bass: C G Am F, Drums: four on the floor";
constexpr auto with_keys = "Bass: C G Am F, Drums: four on the floor, Keys: Am";
constexpr auto anns_own = "Bass: slow, Drums: four on the floor, Keys: Am";
constexpr auto with_bobs_bass = "Bass: fast, Drums: breakbeat, Keys: Am";
constexpr auto with_anns_bass = "Bass: slow, Drums: breakbeat, Keys: Am";
constexpr auto with_vocals = "Bass: slow, Drums: breakbeat, Keys: Am, Vox: headlights";

void share(const Person& person, const std::string& note, int number) {
    person.page.fill("#note", note);
    person.page.press_for("Share", fmt::format("Version {} by {}: {}", number, person.name, note));
}

void get_changes(const Person& person, int number, const std::string& tracks) {
    person.page.press_for("Get changes", fmt::format("now has the changes of version {}.", number));
    person.await_in_live(tracks);
}

// "theirs" and "mine" are seen from the person who merges. The awaited number is fixed, so this
// fits only a merge of version 3.
void settle_conflict(const Person& person, const std::string& side, const std::string& tracks) {
    person.page.fill("#outcome select", side);
    person.page.press_for("Combine", "now has the changes of version 3.");
    person.await_in_live(tracks);
}

}  // namespace

void Tour::create_and_open() {
    step("Ann makes a project of her set.");
    const auto set = ann.add_sample_set();
    ann.page.press("Home");
    ann.page.await_path("/app");
    ann.page.press("Choose…");
    ann.display.choose("Choose an Ableton Live set", set);
    // The page fills in the title after the file is chosen; Create is pressed only once it is
    // there.
    ann.page.await(R"(document.forms.create.title.value === "Night Drive")");
    picture(ann, "home");
    ann.page.press_for("Create", "Based on version 1.");
    project_id = service.project_ids().at(0);
    EXPECT_EQ(newest_version(), first_idea);
    ann.await_in_live(first_idea);

    step("Bob is invited and opens it, with its sample.");
    service.add_member(project_id, bob.email, standin::Role::Editor);
    bob.go_to_project("Night Drive");
    bob.page.press_for("Open in Live", "Opened in Live.");
    bob.await_in_live(first_idea);
    // The set names its sample relative to its own folder.
    const auto sample = must(bob.live.set_path()).parent_path() / bob.live.set().track("Drums").samples.at(0);
    EXPECT_EQ(content_of(sample), content_of(ann.home() / "Samples/kick.wav"));
}

void Tour::save_and_share() {
    step("Ann saves in Live, and the save goes up as a draft.");
    ann.record("Keys", "Am");
    EXPECT_TRUE(eventually([&] { return project().versions_of_kind("draft").size() == 1; }));
    // A draft does not count as the newest version, so the keys are not in it yet.
    EXPECT_EQ(newest_version(), first_idea);

    step("She shares it, and Bob gets it.");
    share(ann, "Keys come in", 2);
    EXPECT_EQ(newest_version(), with_keys);
    get_changes(bob, 2, with_keys);
}

void Tour::merge_with_a_conflict() {
    step("Both rewrite the bass. Bob shares first, and Ann's page and tray tell her so.");
    const TrayHost tray(ann);
    // Taken before Bob shares, as the state that the menu later has to differ from.
    const auto without_news = tray.look_at_menu("tour-tray-up-to-date");
    ann.record("Bass", "slow");
    bob.record("Bass", "fast");
    bob.record("Drums", "breakbeat");
    share(bob, "Faster", 3);
    ann.page.await_text("Bob has shared version 3.");
    EXPECT_TRUE(eventually([&] { return tray.look_at_menu("tour-tray-new-version") != without_news; }));

    step("Ann has to get his changes before she can share, and takes his bass.");
    ann.page.press_for("Share", "Get changes first.");
    ann.page.press_for("Get changes", "You both changed Bass.");
    picture(ann, "conflict");
    // Only the bass is in conflict; Bob's breakbeat comes in on either side, because Ann has left
    // the drums alone.
    settle_conflict(ann, "theirs", with_bobs_bass);
}

void Tour::undo_and_merge_again() {
    step("She regrets that, undoes the merge and keeps her own bass with his drums.");
    ann.page.press_for("Undo merge", "Back at the set from before the merge.");
    // Undoing brings back the slow bass and also the old drums, so the same conflict comes up
    // again.
    ann.await_in_live(anns_own);
    ann.page.press_for("Get changes", "You both changed Bass.");
    settle_conflict(ann, "mine", with_anns_bass);

    step("She shares the result, this time from the page's console.");
    ann.page.fill("[name=command]", "collab_share");
    ann.page.fill("[name=args]", json_text(Json{{"projectId", project_id}, {"note", "Slow after all"}}));
    ann.page.press_for("Call", R"("number": 4)");
    EXPECT_EQ(newest_version(), with_anns_bass);
    get_changes(bob, 4, with_anns_bass);
}

void Tour::look_back() {
    step("Ann listens to version 1, and brings back her set from before the merge.");
    ann.page.press("Listen", "Version 1");
    ann.page.await_text("Opened version 1, read-only.");
    ann.await_in_live(first_idea);
    ann.page.press_for("Bring back", "Brought back as ");
    ann.await_in_live(anns_own);

    step("Saving in that copy earns her a warning, and she goes back to the project's set.");
    // This save goes into the copy alone: the set that comes back below still has Am and not Dm.
    ann.record("Keys", "Dm");
    ann.page.await(R"(document.getElementById("problem").innerText.includes("are not shared."))");
    picture(ann, "other-set");
    ann.page.press_for("Back to my set", "Opened in Live.");
    ann.await_in_live(with_anns_bass);
}

void Tour::review() {
    step("Bob sends vocals for review. Ann listens, puts them aside, listens again and accepts.");
    bob.record("Vox", "headlights");
    bob.page.fill("#note", "Words at last");
    bob.page.press_for("Send for review", "Sent for review.");

    ann.go_to_project("Night Drive");
    const auto listen = [&] {
        ann.page.press("Listen", "Bob: Words at last");
        ann.page.await_text("Live has a preview with the changes of Bob.");
        ann.await_in_live(with_vocals);
    };
    listen();
    picture(ann, "review");
    ann.page.press_for("Later", "The preview was put away.");
    // Putting the preview away must leave the service as it was, so version 4 is still the newest.
    EXPECT_EQ(newest_version(), with_anns_bass);

    listen();
    ann.page.press_for("Accept", "Accepted as version 5.");
    EXPECT_EQ(newest_version(), with_vocals);
    // Both have to get version 5, even Bob, who wrote the vocals: accepting gives them a new
    // number.
    for (const auto* const person : {&ann, &bob}) get_changes(*person, 5, with_vocals);
}

}  // namespace vendarilo::test
