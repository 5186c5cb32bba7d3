/*
 * Drives the mount's supervision with a shell script for the program and a clock that moves only
 * when told. A test sets the script's behaviour with `will`, starts the drive, waits until the
 * script has come to rest, and only then lets time pass. The outcome is read from the drive's
 * state, the pid file, the recorded tool calls and what the script noted about itself. Time that
 * moved while the script was still at work would make the measured pauses and limits wrong.
 */
#include <unistd.h>

#include "base/files.hpp"
#include "base/scope_exit.hpp"
#include "drive/cache.hpp"
#include "tests/drive/drive_fixture.hpp"
#include "tests/drive/support/scripted_program.hpp"

namespace vendarilo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::SizeIs;

// How long the supervisor sleeps between two looks at its program.
// `ScriptedProgram::let_time_pass_until` waits for a sleeper of the same length, so the two values
// must change together.
constexpr auto tick = 250ms;
const drive::MountState mounted{drive::MountState::Mounted};
const drive::MountState unreachable{drive::MountState::Connecting, "Cannot reach Vendarilo. Retrying."};

class Supervision : public DriveFixture {
protected:
    ScriptedProgram program{computer};
    ManualClock& clock = computer.clock;

    /// The failure of a start that ends before any time has passed.
    std::string failure_at(const std::string& folder) {
        drive.start(folder);
        const auto state = drive.wait_settled(1h);
        EXPECT_EQ(state.kind, drive::MountState::Failed);
        return state.note.value_or("");
    }
};

TEST_F(Supervision, RunsTheProgramWithItsSecretsInTheEnvironmentAndWithoutTheUsersOwnOptions) {
    // The origin now ends in a slash. The address expected below has one slash before `drive`, so
    // the doubled one must be avoided.
    const auto origin = std::exchange(app.config.drive_origin, app.config.drive_origin + "/");
    // Options are recognised by `RCLONE_` in either case. `RCLONE` without the underscore is no
    // option and must survive, while the user's `RCLONE_RC_USER` gives way to the drive's own.
    app.launch.environment.insert(
        {{"RCLONE_CONFIG", "x"}, {"rclone_verbose", "x"}, {"RCLONE_RC_USER", "x"}, {"RCLONE", "kept"}});
    // Neither folder exists yet, the name holds a space, and the start gets another space at the
    // end, which must not become part of the path.
    location = computer.home / "New/My Drive";
    drive.start(location.native() + " ");
    ASSERT_EQ(program.settle(drive), mounted);

    // Neither the password nor the remote control's credentials may appear here, since other
    // processes can read a command line. The configuration comes through standard input instead.
    EXPECT_THAT(
        program.arguments(),
        ElementsAre("nfsmount", "vendarilo:", location.native(), "--vfs-cache-mode", "full", "--vfs-cache-max-size",
                    "5G", "--cache-dir", drive::account_cache_dir(drive::vfs_root(app), "ann@example.com").native(),
                    "--dir-cache-time", "60s", "--vfs-write-back", "1s", "--volname", "Vendarilo", "--rc", "--rc-addr",
                    MatchesRegex(R"(127\.0\.0\.1:[0-9]+)"), "--config", "/dev/stdin"));
    // `DEV_ANN` is the token `dev_ann` after the script's `obscure`, which turns it into capitals.
    // It shows that the obscured form is passed on.
    EXPECT_THAT(program.remote(), ElementsAre("[vendarilo]", "type = webdav", "url = " + origin + "/drive/dav/files/me",
                                              "vendor = nextcloud", "nextcloud_chunk_size = 4Mi",
                                              "user = ann@example.com", "pass = DEV_ANN"));

    auto variables = program.environment();
    // Compared in capitals, so that a `rclone_verbose` that slipped through would show up.
    std::erase_if(variables, [](const std::string& variable) { return !ascii_upper(variable).starts_with("RCLONE"); });
    EXPECT_THAT(variables, testing::UnorderedElementsAre("RCLONE=kept", "RCLONE_RC_USER=vendarilo",
                                                         MatchesRegex("RCLONE_RC_PASS=[A-Za-z0-9_-]{48}")));
    EXPECT_EQ(content_of(pid_file), std::to_string(program.processes().back()));
    EXPECT_THAT(must(folder_items(location.parent_path())), ElementsAre(location));
}

TEST_F(Supervision, RestartsAfterGrowingPausesThatASteadyMountResets) {
    program.will("log 'ERROR : dial tcp: no answer'; exit 1");
    drive.start(location);
    std::size_t runs = 0;
    // The pause doubles from 2 seconds and stops at 60, where the next step would have been 64.
    // The second 60 shows that it stays there.
    for (const auto pause : {2s, 4s, 8s, 16s, 32s, 60s, 60s}) {
        program.await_run(++runs);
        // Lets the supervisor take the look that finds the exit, after which it must be asleep for
        // exactly the expected pause.
        clock.elapse(tick);
        clock.await_sleeper(pause);
        EXPECT_EQ(drive.state(), unreachable);
        EXPECT_FALSE(path_exists(pid_file));
        // Changed before the seventh pause ends, so the eighth run is the first to mount.
        if (runs == 7) program.will(std::string(program.mount) + program.stay);
        clock.advance(pause);
    }

    // Kills the program while the supervisor sleeps and then moves the clock, so its next look
    // finds both the death and a mount of that age.
    const auto crash_after = [&](Duration mounted_for) {
        program.await_run(++runs);
        ASSERT_TRUE(clock.skip_waits_until(tick, [&] { return drive.state() == mounted; }));
        clock.await_sleeper(tick);
        program.crash();
        clock.advance(mounted_for);
        ASSERT_TRUE(eventually([&] { return drive.state() == drive::MountState{drive::MountState::Connecting}; }));
    };
    // A mount of 100 seconds is too short to reset the pause, so 60 seconds must pass before the
    // next run. After 121 seconds the pause is back at 2.
    crash_after(100s);
    clock.elapse(60s);
    crash_after(121s);
    clock.await_sleeper(2s);

    // Stopped in the middle of a pause: the wait must end without its time passing, and no further
    // run may follow.
    drive.stop({drive::MountState::Unmounted});
    EXPECT_TRUE(eventually([&] { return !clock.has_sleeper(2s); }));
    computer.stop();
    EXPECT_EQ(drive.state(), drive::MountState{drive::MountState::Unmounted});
    // Seven failed runs and the two that mounted.
    EXPECT_THAT(program.processes(), SizeIs(9));
    // One call for all nine runs.
    EXPECT_THAT(computer.tool_calls("defaults"),
                ElementsAre("write\tcom.apple.desktopservices\tDSDontWriteNetworkStores\t-bool\ttrue"));
}

TEST_F(Supervision, AProgramThatNeverMountsIsEndedAfterThirtySeconds) {
    program.will(program.stay);
    const auto started = clock.now();
    drive.start(location);
    const auto pid = program.await_run(1);

    clock.await_sleeper(tick);
    // Exactly 30 seconds is still within the limit. The give-up comes one look later, at 30.25
    // seconds.
    clock.advance(30s);
    clock.await_sleeper(tick);
    EXPECT_EQ(drive.state(), drive::MountState{drive::MountState::Connecting});

    // The look of the next tick gives the start up.
    ASSERT_TRUE(clock.skip_waits_until(tick, [&] { return drive.state().kind == drive::MountState::Failed; }));
    EXPECT_EQ(clock.now() - started, 30s + tick);
    // The failure shows before the program is gone. The pid file goes last, which is why the exit
    // is checked after it.
    ASSERT_TRUE(clock.skip_waits_until(tick, [&] { return !path_exists(pid_file); }));
    EXPECT_EQ(drive.state(), (drive::MountState{drive::MountState::Failed,
                                                "The drive did not start. Try again, or restart Vendarilo."}));
    EXPECT_TRUE(has_exited(pid));
}

TEST_F(Supervision, AProgramStuckOnACopyInItsCacheStartsAgainAtOnceWithoutIt) {
    const auto cache = drive::account_cache_dir(drive::vfs_root(app), "ann@example.com");
    put_file(cache / "vfs/vendarilo/Songs/Song.als", "mine");
    // The record says sent, so the usual setting aside would leave the copy in the cache and the
    // program would get stuck on it again.
    put_file(cache / "vfsMeta/vendarilo/Songs/Song.als",
             R"({"Size": 4, "Rs": [{"Pos": 0, "Size": 4}], "Fingerprint": "4,x,", "Dirty": false})");
    // The second program mounts a folder of another device, which the copy is written back into.
    const Path elsewhere = fmt::format("/dev/shm/vendarilo-drive-{}", ::getpid());
    must(create_folders(elsewhere));
    const ScopeExit remove([&] { std::ignore = remove_tree(elsewhere); });
    // The first run finds no `stuck-once`, creates it, logs the error that names the copy and
    // stays without mounting. The second finds the file and puts a link to the other folder in the
    // mount's place.
    program.will(fmt::format(R"(if [ -e stuck-once ]; then rm -r "$3"; ln -s '{}' "$3"; stay; fi
touch stuck-once
log 'ERROR : Songs/Song.als: vfs cache: restart download failed: invalid seek position'
stay)",
                             elsewhere.native()));
    const auto started = clock.now();
    drive.start(location);
    program.await_run(1);

    program.let_time_pass_until([&] { return program.processes().size() == 2; });
    EXPECT_LT(clock.now() - started, 30s + 2 * tick);
    // The note that names the copy may come at once.
    ASSERT_EQ(program.settle(drive).kind, drive::MountState::Mounted);
    // Both the copy and its record must be gone, or the next start would meet them again.
    EXPECT_THAT(files_below(cache), IsEmpty());
    // The mount counts as settled before the write-back is done, so the file and the note are
    // waited for together.
    EXPECT_TRUE(eventually([&] { return files_below(elsewhere).size() == 1 && drive.state().note.has_value(); }));
    const auto recovered = files_below(elsewhere).front();
    EXPECT_THAT(recovered, MatchesRegex(R"(Songs/Song \(recovered [0-9 -]+\)\.als)"));
    EXPECT_EQ(content_of(elsewhere / recovered), "mine");
    EXPECT_EQ(drive.state().note, "Recovered after the drive stopped: " + recovered + ".");
}

TEST_F(Supervision, AMountThatCannotBeListedIsKeptAndAskedLessAndLessOften) {
    program.will(std::string(program.mount_unlistable) + program.stay);
    drive.start(location);
    ASSERT_EQ(program.settle(drive), unreachable);

    // Each failed listing is reported, and the pauses add up to 2, 6, 14, 30, 62 and 122 seconds.
    const auto started = clock.now();
    ASSERT_TRUE(clock.skip_waits_until(tick, [&] { return clock.now() - started >= 100s; }));
    // Listings at 2, 6, 14, 30 and 62 seconds fall within the 100, the one at 122 does not. A look
    // at each tick would have made 400.
    EXPECT_LE(shell.state_changes, 1 + 6);
    EXPECT_EQ(drive.state(), unreachable);

    // The link now leads to a folder that can be listed. The same process must be taken as
    // mounted, without a restart.
    must(remove_item(location));
    std::filesystem::create_symlink("/dev", location);
    EXPECT_TRUE(clock.skip_waits_until(tick, [&] { return drive.state() == mounted; }));
    EXPECT_THAT(program.processes(), SizeIs(1));
}

TEST_F(Supervision, TheUsersOwnVolumeIsNeitherTakenForTheDriveNorUnmounted) {
    // `/dev` is another device, so it looks like a mount. It is there before the `MountPoint` is
    // made, whereas the script puts its link there afterwards.
    std::filesystem::create_symlink("/dev", location);
    // With a slash at its end the path leads to the folder behind the link, not to the link
    // itself.
    const drive::MountPoint point(location.native() + "/");

    EXPECT_FALSE(point.is_mounted());
    point.clear(app);
    drive::clear_dead_mount(app, location.native());
    EXPECT_THAT(computer.tool_calls("umount"), IsEmpty());
}

TEST_F(Supervision, SomeExitsEndIt) {
    std::size_t runs = 0;
    // One tick is enough for the supervisor to see the exit. `runs` goes on counting over all the
    // scripts, since the list of processes is never cleared.
    const auto after_exit = [&](const std::string& script) {
        program.will(script);
        drive.start(location);
        program.await_run(++runs);
        clock.elapse(tick);
    };

    // Both causes are in the log, and the missing WinFsp wins: a new sign-in would not help, so
    // the shell must not be asked for one.
    after_exit("log 'http error 401'; log 'cannot find WinFsp'");
    EXPECT_EQ(
        drive.wait_settled(1h),
        (drive::MountState{drive::MountState::Failed, "The drive needs WinFsp. Run the Vendarilo installer again."}));
    EXPECT_FALSE(shell.was_rejected());

    // The numbers come to 588,895 bytes, more than a pipe usually holds. If the output were not
    // read all along, the script would block before it reached its last line.
    after_exit("seq 100000 >&2; log '401 Unauthorized'");
    ASSERT_TRUE(eventually([&] { return shell.was_rejected(); }));
    EXPECT_EQ(shell.rejection.copy()->token, "dev_ann");
    EXPECT_TRUE(drive.is_current(shell.rejection.copy()->generation));

    // The script itself puts a file into the folder before it exits. That ends the supervision,
    // and the file must be left where it is.
    after_exit(R"(touch "$3/Song.als")");
    EXPECT_EQ(drive.wait_settled(1h).note,
              fmt::format("The folder {} is not empty. Choose an empty folder.", location.native()));
    EXPECT_THAT(files_below(location), ElementsAre("Song.als"));
}

TEST_F(Supervision, WhatKeepsTheProgramFromStartingIsSaid) {
    put_file(computer.home / "file", "");
    const auto below_a_file = (computer.home / "file/Drive").native();
    // A relative path is refused before any folder is created.
    EXPECT_EQ(failure_at("Music"), "Music is not a valid location.");
    EXPECT_EQ(failure_at(below_a_file), fmt::format("The folder {} could not be created.", below_a_file));

    // The first answers with nothing but a blank, the second prints the password but reports
    // failure. Neither may be used as an obscured password.
    for (const auto* const obscuring : {"cat >/dev/null; echo ' '", "cat; exit 1"}) {
        put_script(program.path(), obscuring);
        EXPECT_EQ(failure_at(location), "The drive program did not accept the sign-in.");
    }
    must(remove_item(program.path()));
    EXPECT_EQ(failure_at(location), "The drive program could not start (No such file or directory).");

    // No failed start may leave a pid file behind or a drive that counts as active.
    EXPECT_FALSE(path_exists(pid_file));
    EXPECT_FALSE(drive.restart_active());
}

TEST_F(Supervision, ALockedKeychainIsTriedAgainAndAMissingSignInGoesToTheShell) {
    computer.keychain.locked = true;
    EXPECT_EQ(failure_at(location), "Could not read the sign-in from this computer. Try again.");

    // Emptied while still locked, so that no retry in between can find the old sign-in.
    computer.keychain.secrets.lock()->clear();
    computer.keychain.locked = false;
    // Though the state says failed, the next try comes after the first pause of 2 seconds.
    clock.elapse(2s);
    ASSERT_TRUE(eventually([&] { return shell.was_rejected(); }));
    // No token was ever read, so there is none to report as rejected.
    EXPECT_EQ(shell.rejection.copy()->token, std::nullopt);
    EXPECT_THAT(program.processes(), IsEmpty());
}

}  // namespace
}  // namespace vendarilo::test
