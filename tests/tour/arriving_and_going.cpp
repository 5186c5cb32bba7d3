#include "account/settings.hpp"
#include "base/files.hpp"
#include "base/json_file.hpp"
#include "tests/tour/tour.hpp"

namespace vendarilo::test {
namespace {

using testing::Contains;
using testing::IsEmpty;

/// The commands and events that the person's home page lists as not tried yet.
std::vector<Json> untried(const Person& person) {
    person.page.follow("/app");
    person.page.await_text("Not tried yet: ");
    return elements(
        must(person.page.evaluate(R"([...document.querySelectorAll("#untried code")].map((name) => name.innerText))")));
}

}  // namespace

void Tour::sign_in() {
    step("Ann and Bob open Vendarilo and Live, and sign in.");
    for (auto* const person : {&ann, &bob}) person->start();
    for (auto* const person : {&ann, &bob}) {
        person->page.await_path("/desktop/setup");
        person->page.fill("[name=email]", person->email);
        picture(*person, ascii_lower(person->name) + "-signs-in");
        person->page.press("Sign in");
        person->page.await_path("/app");
        EXPECT_EQ(person->keyring.token_of(person->email), "dev_" + ascii_lower(person->name));
        must(person->live.start());
    }
}

void Tour::set_up_the_computer() {
    step("Ann installs the Live script, allows Accessibility and checks Live.");
    const auto library = ann.home() / "Music/Ableton/User Library";
    must(create_folders(library));
    // Ann starts without the permission, so that the page has to ask for it. The flag is set by
    // hand below, in place of the person who would grant it in the system's settings.
    ann.live.desktop.state.lock()->trusted = false;
    ann.go_to_settings();
    ann.page.press_for("Install the script", "Script 0.5.1 is installed.");
    EXPECT_TRUE(is_file(library / "Remote Scripts/Vendarilo/__init__.py"));

    ann.page.await_text("Accessibility is not allowed.");
    ann.page.press("Allow Accessibility");
    EXPECT_TRUE(eventually([&] { return ann.live.desktop.state.lock()->prompts == 1; }));
    ann.live.desktop.state.lock()->trusted = true;
    ann.page.press_for("Check Live", "Live 12.1.5 passed the check.");
    ann.page.await_text("Accessibility is allowed.");

    step("She changes two settings and looks for an update.");
    ann.page.press("Start at login");
    const auto login_item = with_ending(ann.home() / "Library/LaunchAgents" / bundle_identifier, ".plist");
    // No answer on the page is awaited after this press, so the file itself is polled.
    EXPECT_TRUE(eventually([&] { return path_exists(login_item); }));
    ann.page.press("Send crash reports");
    EXPECT_TRUE(eventually([&] { return !must(read_json<Settings>(ann.settings_file())).crash_reports; }));

    const Json older{{"version", "0.0.1"}, {"url", service.origin() + "/package"}, {"signature", ""}};
    // The handler holds its own copy of the answer, because the service keeps it after this method
    // has returned.
    service.route("GET", "/desktop/latest.json", [older](auto&) { return standin::json_response(older); });
    ann.page.press("Check for updates");
    ann.display.focus("Update Vendarilo");
    picture(ann, "no-update");
    ann.display.answer_dialog("Update Vendarilo", "Return");
}

void Tour::mount_the_drive() {
    step("Both mount the drive, Ann in a folder of her choice.");
    require_fuse();
    // A skip or failure inside `require_fuse` ends only that function, so it has to be asked for
    // here. Leaving now keeps `drive` empty.
    if (IsSkipped() || HasFailure()) return;
    drive.emplace(service, ann.home() / "server");
    drive->put("Inbox/Ideas.txt", "A song about driving at night.");
    for (auto* const person : {&ann, &bob}) person->allow_mounting();

    const auto anns = ann.home() / "Band drive";
    must(create_folders(anns));
    ann.page.press("Choose…");
    ann.display.choose("Choose an empty folder", anns);
    // Pressing Mount before the page has taken over the chosen folder could mount another place.
    ann.page.await(R"(document.getElementById("location").value.includes("Band drive"))");
    ann.page.press_for("Mount", "The drive is mounted.");
    bob.go_to_settings();
    bob.page.press_for("Mount", "The drive is mounted.");
    picture(ann, "settings");

    step("A file that Ann puts on the drive appears on Bob's computer.");
    ann.page.press("Open folder");
    // `testing::Value` turns the matcher into a bool, so a try that comes too early is not
    // recorded as a failure.
    EXPECT_TRUE(eventually([&] { return testing::Value(ann.tool_calls("open"), Contains(anns.native())); }));
    const auto bobs = bob.home() / "Vendarilo";
    EXPECT_EQ(content_of(bobs / "Inbox/Ideas.txt"), "A song about driving at night.");
    must(overwrite_file(anns / "Inbox/Lyrics.txt", "Headlights"));
    // Until the file has arrived, reading it fails, which counts as empty text and lets the wait
    // go on.
    EXPECT_TRUE(eventually([&] { return read_file(bobs / "Inbox/Lyrics.txt").value_or("") == "Headlights"; }));

    ann.page.press_for("Dismount", "The drive is unmounted.");
    EXPECT_FALSE(is_mounted(anns));
}

void Tour::sign_out_and_quit() {
    step("Both sign out.");
    for (auto* const person : {&ann, &bob}) {
        person->go_to_settings();
        person->page.press("Sign out");
        person->page.await_path("/desktop/setup");
        EXPECT_EQ(person->keyring.token_of(person->email), std::nullopt);
    }
    EXPECT_FALSE(is_mounted(bob.home() / "Vendarilo"));

    if (drive) {
        step("Between them, their pages have now used every command and heard every event.");
        const auto by_bob = untried(bob);
        // A name may be on one list but not on both: if Ann has not tried A and B, and Bob has not
        // tried B, then B fails.
        EXPECT_THAT(untried(ann), testing::Each(testing::Not(testing::AnyOfArray(by_bob))));
    }

    step("Both quit, and nothing of Vendarilo goes on running.");
    for (auto* const person : {&ann, &bob}) {
        EXPECT_EQ(person->quit().code, 0);
        for (const auto* const program : {"vendarilo", "vendarilo-engine", "rclone"}) {
            EXPECT_THAT(person->session.processes_of(program), IsEmpty()) << program;
        }
    }
}

}  // namespace vendarilo::test
