/*
 * Runs the application against a drive mounted through FUSE and compares what the tray menu, the
 * page, the settings file and the file system say about it. The fixture signs Ann in and puts one
 * file on the server, but leaves the start to each test. From there await_drive polls the
 * desktop_info command, so that a step begins only once the drive has reached a known state. The
 * tests finish with expect_nothing_left, after a quit or a lost sign-in.
 */
#include "standins/service/drive.hpp"

#include <set>

#include "account/settings.hpp"
#include "base/files.hpp"
#include "base/json_file.hpp"
#include "drive/cache.hpp"
#include "tests/app/harness/tray_host.hpp"
#include "tests/drive/support/real_drive.hpp"

namespace vendarilo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr auto main_window = "Vendarilo";

/// Ann is signed in, and her drive is on at its default place.
class DriveAndTray : public testing::Test {
protected:
    // Nothing is started here, so a test can still prepare the computer first, as the one does
    // that puts a file in the drive's way.
    DriveAndTray() {
        ann.allow_mounting();
        ann.sign_in();
        must(write_json(ann.settings_file(), Settings{.email = "ann@example.com", .device_id = "device-1"}));
        server.put("Inbox/Song.als", "song");
    }

    void SetUp() override { require_fuse(); }

    // The order of these members matters: server needs service and ann, and the tray and the paths
    // need ann. They are destroyed in reverse, so none outlives what it was built from.
    standin::Service service;
    RealComputer ann{service};
    standin::Drive server{service, ann.home() / "server"};
    TrayHost tray{ann};

    Path location = ann.home() / "Vendarilo";
    Path pid_file = ann.settings_file().parent_path() / "rclone.pid";

    // State and error must match in one and the same answer. With the default, a state counts only
    // while mountError is null. A call that fails does not end the wait.
    void await_drive(const std::string& word, const Json& error = nullptr) {
        const auto is_so = [&] {
            const auto info = ann.page.invoke("desktop_info").value_or(nullptr);
            return member(info, "mount") == word && member(info, "mountError") == error;
        };
        if (!eventually(is_so)) abandon("the drive did not become " + word);
    }

    void start_mounted() {
        ann.start();
        ann.page.await_path("/app");
        await_drive("mounted");
    }

    // The application lives on in the tray without its window, and the tests go on using its menu.
    void hide_window() {
        ann.display.close(main_window);
        ASSERT_TRUE(eventually([&] { return !ann.display.shows(main_window); }));
    }

    void expect_nothing_left() {
        EXPECT_THAT(programs_mounting(location), IsEmpty());
        EXPECT_FALSE(is_mounted(location));
        EXPECT_FALSE(path_exists(pid_file));
    }
};

TEST_F(DriveAndTray, EachItemOfTheMenuDoesItsWork) {
    // Places count from 1, so dismount is 4 and quit is 7, but only while the drive is mounted.
    // Once it is dismounted, place 2 mounts it instead of opening the inbox.
    enum Place { open_folder = 1, open_inbox, open_app, dismount, settings, check_for_updates, quit };
    constexpr int mount_while_dismounted = 2;
    start_mounted();

    tray.choose(open_folder);
    // Waiting for the first call before choosing the next item fixes the order that ElementsAre
    // checks below.
    EXPECT_TRUE(eventually([&] { return ann.tool_calls("open").size() == 1; }));
    tray.choose(open_inbox);
    EXPECT_TRUE(eventually([&] { return ann.tool_calls("open").size() == 2; }));
    EXPECT_THAT(ann.tool_calls("open"), ElementsAre(location.native(), (location / "Inbox").native()));

    // Hidden first, so that the check after mounting again can tell that this does not bring the
    // window up.
    hide_window();
    tray.choose(dismount);
    await_drive("unmounted");
    EXPECT_TRUE(must(read_json<Settings>(ann.settings_file())).dismounted);
    // The program takes its time to quit, while the menu already offers to mount again.
    EXPECT_TRUE(eventually([&] { return !path_exists(pid_file); }));
    expect_nothing_left();
    tray.choose(mount_while_dismounted);
    await_drive("mounted");
    EXPECT_FALSE(ann.display.shows(main_window));

    tray.choose(check_for_updates);
    ann.display.answer_dialog("Update Vendarilo", "Return");
    EXPECT_THAT(service.requests("GET /desktop/latest.json"), testing::Not(IsEmpty()));

    // Each hide_window waits for the window to be visible and focused before it closes it, so it
    // also proves that the click or the menu item before it brought the window back.
    tray.click_icon();
    hide_window();
    tray.choose(open_app);
    hide_window();
    tray.choose(settings);
    ann.page.await_path("/app/settings/desktop");

    // Held open until the test ends, so the quit has to take down a drive that is in use.
    const auto open_song = must(File::open(location / "Inbox/Song.als"));
    tray.choose(quit);
    EXPECT_EQ(ann.await_exit().code, 0);
    expect_nothing_left();
    EXPECT_FALSE(contains(ann.log(), "dev_ann"));
}

TEST_F(DriveAndTray, TheMenuShowsEachStateUpToTheRejectionOfTheToken) {
    std::set<std::string> menus;
    // insert reports true only for a menu not seen before. While the menu still looks like an
    // earlier one, the look is repeated, so the six calls below need six different menus.
    const auto expect_a_new_menu = [&](const std::string& name) {
        EXPECT_TRUE(eventually([&] { return menus.insert(tray.look_at_menu("tray-" + name)).second; })) << name;
    };
    put_file(location / "In the way.als", "");
    ann.start();
    ann.page.await_path("/app");
    await_drive("error", fmt::format("The folder {} is not empty. Choose an empty folder.", location.native()));
    expect_a_new_menu("failed");

    must(ann.page.invoke("dismount"));
    expect_a_new_menu("not-mounted");

    must(remove_item(location / "In the way.als"));
    // With PROPFIND left unanswered, the drive stays in its mounting state until release, long
    // enough to look at the menu.
    service.inject(standin::Fault::silence(), {"PROPFIND *"});
    tray.choose(2);
    await_drive("mounting");
    expect_a_new_menu("connecting");

    ASSERT_TRUE(eventually([&] { return service.faults_struck() == 1; }));
    service.release();
    await_drive("mounted");
    expect_a_new_menu("mounted");

    // The dialog about the full storage bears the same title as the main window. With that one
    // hidden, the title can only find the dialog.
    hide_window();
    server.set_storage_full(true);
    must(overwrite_file(location / "Drum & Bass.als", "song"));
    ann.display.focus(main_window);
    ann.display.screenshot("storage-full-dialog");
    ann.display.answer_dialog(main_window, "Escape");
    expect_a_new_menu("storage-full");

    const auto cached =
        drive::account_cache_dir(ann.home() / "Library/Caches" / bundle_identifier / "vfs", "ann@example.com");
    EXPECT_TRUE(path_exists(cached));
    service.revoke_token("ann@example.com");
    ann.page.await_path("/desktop/setup");
    expect_a_new_menu("signed-out");
    EXPECT_EQ(ann.keyring.token_of("ann@example.com"), std::nullopt);
    const auto kept = files_below(cached);
    EXPECT_THAT(kept, testing::Each(testing::EndsWith("/Drum & Bass.als")));
    // Each also holds for an empty list, so the count makes sure that something was kept.
    EXPECT_THAT(kept, testing::SizeIs(2));
    expect_nothing_left();
}

TEST_F(DriveAndTray, TheDriveOfAnApplicationThatCrashedIsTakenOverByTheNext) {
    start_mounted();
    const auto orphan = programs_mounting(location).at(0);
    ann.crash();

    start_mounted();
    // ElementsAre with one matcher asks for exactly one mounting program, and Ne for another than
    // the one that the crash left behind.
    EXPECT_THAT(programs_mounting(location), ElementsAre(testing::Ne(orphan)));
    EXPECT_EQ(content_of(location / "Inbox/Song.als"), "song");

    EXPECT_EQ(ann.quit().code, 0);
    expect_nothing_left();
}

}  // namespace
}  // namespace vendarilo::test
