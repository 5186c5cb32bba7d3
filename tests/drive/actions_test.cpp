/*
 * Turns the drive on and off, opens its folder and runs the start of the application, with a
 * scripted program in place of the real one. Results are read from the manager's state, the saved
 * settings, the shell's counters and the recorded tool calls. Much of the work runs on other
 * threads and waits on a test clock, so a test joins those threads or moves the clock before it
 * looks.
 */
#include "drive/actions.hpp"

#include <unistd.h>

#include "account/sign_in.hpp"
#include "base/files.hpp"
#include "drive/cache.hpp"
#include "tests/drive/drive_fixture.hpp"
#include "tests/drive/running_drive.hpp"
#include "tests/drive/support/scripted_program.hpp"

namespace vendarilo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class DriveActions : public DriveFixture {
protected:
    ScriptedProgram program{computer};

    /// For a start of the application that is not expected to mount.
    void start_and_finish(bool mount) {
        start_drive(drive, mount);
        app.threads.join_all();
    }
};

TEST_F(DriveActions, TheToggleTurnsTheDriveOnAndOffAndRemembersIt) {
    must(update_settings(app, [](Settings& settings) { settings.dismounted = true; }));
    // The drive is off in two ways, by the saved choice and by a failure. The toggle has to take a
    // failed drive as off and clear the saved choice.
    drive.stop({drive::MountState::Failed, "Earlier."});

    toggle_mount(drive);
    EXPECT_EQ(drive.active_location(), location);
    EXPECT_FALSE(load_settings(app).dismounted);

    // The program must be running before the second toggle, or there would be no process whose end
    // could be checked.
    const auto pid = program.await_run(1);
    computer.skipping_waits(250ms, [&] { toggle_mount(drive); });
    EXPECT_EQ(drive.state(), drive::MountState{drive::MountState::Unmounted});
    EXPECT_TRUE(load_settings(app).dismounted);
    EXPECT_TRUE(has_exited(pid));
}

using ADismount = RunningDrive;

TEST_F(ADismount, IsShownAndSavedAtOnceAndASecondClickMeanwhileDoesNothing) {
    const int told_before = shell.state_changes;
    const auto first = app.threads.spawn("the first click", [&] { toggle_mount(drive); });
    // The first click is now in its wait, and stays there because nobody moves the clock. State,
    // shell and settings must already show the dismount.
    clock.await_sleeper(250ms);
    EXPECT_EQ(drive.state(), drive::MountState{drive::MountState::Unmounted});
    EXPECT_GT(shell.state_changes, told_before);
    EXPECT_TRUE(load_settings(app).dismounted);

    const auto second = app.threads.spawn("the second click", [&] { toggle_mount(drive); });
    // The second click ends while the clock stands still, so it does not wait for the first. The
    // checks further down show that it did not turn the drive on again either.
    EXPECT_TRUE(eventually([&] { return second.finished(); }));
    EXPECT_FALSE(first.finished());

    ASSERT_TRUE(clock.skip_waits_until(250ms, [&] { return first.finished(); }));
    second.join();
    EXPECT_EQ(drive.state(), drive::MountState{drive::MountState::Unmounted});
    EXPECT_EQ(drive.active_location(), std::nullopt);
    EXPECT_TRUE(load_settings(app).dismounted);
}

TEST_F(DriveActions, TheToggleStartsNothingWithoutASignInOrWhenItCannotSave) {
    // A folder with the name of the settings' temporary file makes each save fail until it is
    // removed.
    const auto in_the_way = config_dir(app) / "settings.json.tmp";
    must(create_folder(in_the_way));
    toggle_mount(drive);
    EXPECT_EQ(shell.setup_openings, 0);
    EXPECT_EQ(failure_of(dismount(drive)), "Could not save the settings on this computer.");

    must(remove_tree(in_the_way));
    must(forget_sign_in(app));
    toggle_mount(drive);
    EXPECT_EQ(shell.setup_openings, 1);
    EXPECT_EQ(shell.state_changes, 1);
}

TEST_F(DriveActions, OnlyAMountedDriveIsOpenedAlsoAtTheDefaultLocation) {
    toggle_mount(drive);
    // The mount has begun but not settled. Opening is then no error, but it calls no tool.
    must(open_mounted_folder(drive));
    EXPECT_THAT(computer.tool_calls("open"), IsEmpty());

    program.settle(drive);
    must(open_mounted_folder(drive));
    // The folder to open comes from the saved settings at the time of the call. The two trailing
    // slashes become one: "/Volumes/Drive//" and "Inbox" give "/Volumes/Drive/Inbox".
    must(update_settings(app, [](Settings& settings) { settings.location = "/Volumes/Drive//"; }));
    must(open_mounted_folder(drive, "Inbox"));
    EXPECT_THAT(computer.tool_calls("open"), ElementsAre(location.native(), "/Volumes/Drive/Inbox"));

    computer.set_tool_fails("open", true);
    EXPECT_EQ(failure_of(open_mounted_folder(drive)), "Could not open the folder.");
}

TEST_F(DriveActions, TheStartCleansUpButDoesNotMountWhenDismountedOrSignedOut) {
    const auto trash = drive::vfs_root(app) / ".trash-abc-1";
    put_file(trash / "file", "");
    must(dismount(drive));
    start_and_finish(true);
    EXPECT_FALSE(path_exists(trash));

    // Fresh settings no longer say dismounted, so only the false argument keeps the drive from
    // mounting here.
    must(update_settings(app, [](Settings& settings) { settings = {}; }));
    start_and_finish(false);
    EXPECT_EQ(drive.state(), drive::MountState{drive::MountState::Unmounted});
    EXPECT_THAT(computer.tool_calls("umount"), IsEmpty());
}

TEST_F(DriveActions, TheStartMountsOnlyAsDecidedBeforeItsCleanUpWhateverWasSignedInMeanwhile) {
    // The account is signed in and the settings allow a mount, so the argument alone decides.
    clean_up_and_mount(drive, false);
    EXPECT_EQ(drive.state(), drive::MountState{drive::MountState::Unmounted});
    EXPECT_EQ(drive.active_location(), std::nullopt);
}

TEST_F(DriveActions, TheStartKillsNoStrangerThatThePidFileNames) {
    must(dismount(drive));
    computer.set_tool_fails("kill", true);

    // This is the test's own process, which is alive but no drive program. The blank, the sign and
    // the line break do not keep the file from being dealt with: it is removed and nobody is
    // killed.
    put_file(pid_file, fmt::format(" +{}\n", ::getpid()));
    start_and_finish(true);
    EXPECT_FALSE(path_exists(pid_file));

    // To kill, -1 means every process that the user may signal. It must not pass for a process id,
    // and the file stays as it was.
    put_file(pid_file, "-1");
    start_and_finish(true);
    EXPECT_EQ(content_of(pid_file), "-1");
    EXPECT_THAT(computer.tool_calls("kill"), IsEmpty());
}

TEST_F(DriveActions, TheStartMountsOnlyOnceALeftoverProgramHasEnded) {
    // A drive program that is slow to end once asked, as one that still unmounts on a busy computer.
    const auto ready = computer.home / "ready";
    const auto asked = computer.home / "asked";
    const auto may_end = computer.home / "may-end";
    // The trap notes the request to end but does not obey it; the loop ends only once "may-end"
    // exists. "ready" is touched after the trap is set, so a signal sent from then on cannot end
    // the script.
    const auto script = fmt::format(R"(trap 'touch "{}"' TERM; touch "{}"; until [ -e "{}" ]; do sleep 0.01; done)",
                                    asked.native(), ready.native(), may_end.native());
    const auto leftover = must(Child::spawn(
        {.program = "/bin/bash", .arguments = {"-c", R"(exec -a "$0" /bin/sh -c "$1")", program.path(), script}}));
    ASSERT_TRUE(eventually([&] { return path_exists(ready); }));
    put_file(pid_file, std::to_string(leftover->pid()));

    start_drive(drive, true);
    auto& clock = computer.clock;
    ASSERT_TRUE(clock.skip_waits_until(5s, [&] { return path_exists(asked); }));
    // Twenty seconds of test time pass after the request to end, and no new program may appear
    // while the old one lives.
    const auto later = clock.now() + 20s;
    ASSERT_TRUE(clock.skip_waits_until(5s, [&] { return clock.now() >= later || !program.processes().empty(); }));
    EXPECT_THAT(program.processes(), IsEmpty());

    put_file(may_end, "");
    ASSERT_TRUE(clock.skip_waits_until(5s, [&] { return !program.processes().empty(); }));
    EXPECT_TRUE(leftover->try_wait());
}

}  // namespace
}  // namespace vendarilo::test
