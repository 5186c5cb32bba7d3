#include "tests/drive/real_mount.hpp"

#include <csignal>

#include "account/sign_in.hpp"
#include "base/files.hpp"
#include "drive/actions.hpp"
#include "drive/cache.hpp"

namespace vendarilo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(RealMount, FilesTravelBothWaysAndTheFeedBeatsTheDirectoryCache) {
    server.put("Inbox/Old.als", "old");
    mount_drive();
    ASSERT_TRUE(eventually([&] { return service.requests("GET /drive/dav/changes/me").size() >= 2; }));

    const auto cached_at = std::chrono::steady_clock::now();
    EXPECT_THAT(files_below(location), ElementsAre("Inbox/Old.als"));
    server.put("Inbox/Neu=Lied ä.als", "theirs");
    EXPECT_TRUE(eventually([&] { return content_of(location / "Inbox/Neu=Lied ä.als") == "theirs"; }));
    EXPECT_LT(std::chrono::steady_clock::now() - cached_at, 40s);

    must(overwrite_file(location / "Song.als", "mine"));
    EXPECT_TRUE(eventually([&] { return content_of(on_server / "Song.als") == "mine"; }));
    EXPECT_TRUE(is_folder(drive::account_cache_dir(drive::vfs_root(app), "ann@example.com")));
}

TEST_F(RealMount, AKilledProgramsDeadMountIsClearedAndTheDriveComesBack) {
    server.put("Song.als", "song");
    const auto first = mount_drive();

    const auto killed_at = computer.clock.now();
    ::kill(first, SIGKILL);
    ASSERT_TRUE(reaches({drive::MountState::Connecting}));
    ASSERT_TRUE(reaches(mounted));
    EXPECT_GE(computer.clock.now() - killed_at, 2s);
    EXPECT_THAT(programs_mounting(location), ElementsAre(testing::Ne(first)));
    EXPECT_EQ(content_of(location / "Song.als"), "song");
}

TEST_F(RealMount, WhatAKilledProgramHadNotUploadedIsUploadedByTheNext) {
    const auto take = save_and_kill(mount_drive(), "Take.wav");
    EXPECT_TRUE(reaches_the_server_somehow("Take.wav", take));
}

TEST_F(RealMount, WhatAProgramThatDiedWithItsApplicationHadNotUploadedIsUploadedAfterTheNextStart) {
    const auto take = save_and_kill(leftover_program().child->pid(), "Take.wav");

    start_drive(drive, true);
    ASSERT_TRUE(reaches(mounted));
    EXPECT_TRUE(reaches_the_server_somehow("Take.wav", take));
}

TEST_F(RealMount, WhatASignedOutAccountHadNotUploadedWaitsForItsNextSignInAndForNoOtherAccount) {
    server.put("Old.als", "old");
    mount_drive();
    EXPECT_EQ(content_of(location / "Old.als"), "old");
    server.set_storage_full(true);
    must(overwrite_file(location / "Take.als", "take"));
    ASSERT_TRUE(eventually([&] { return shell.limit_notice.copy().has_value(); }));

    drive.stop({drive::MountState::Unmounted});
    const auto root = drive::vfs_root(app);
    drive::remove_account_cache(app.threads, root, "ann@example.com");
    const auto kept = files_below(drive::account_cache_dir(root, "ann@example.com"));
    EXPECT_THAT(kept, testing::Each(testing::EndsWith("/Take.als")));
    EXPECT_THAT(kept, testing::SizeIs(2));
    server.set_storage_full(false);

    service.add_account("bob@example.com", "dev_bob");
    computer.sign_in("bob@example.com", "dev_bob");
    mount_drive();
    EXPECT_FALSE(path_exists(location / "Take.als"));
    drive.stop({drive::MountState::Unmounted});

    computer.sign_in("ann@example.com", "dev_ann");
    mount_drive();
    EXPECT_TRUE(reaches_the_server("Take.als", "take"));
    for (const auto& put : service.requests("PUT */Take.als")) {
        EXPECT_EQ(put.header("authorization"), basic_auth("ann@example.com", "dev_ann"));
    }
}

TEST_F(RealMount, QuittingLeavesNothingEvenWithAFileOpenAndNoSecretWasInTheOpen) {
    server.put("Song.als", "song");
    const auto pid = mount_drive();
    const auto open_song = must(File::open(location / "Song.als"));

    const auto command_line = content_of(fmt::format("/proc/{}/cmdline", pid));
    const auto variables = content_of(fmt::format("/proc/{}/environ", pid));
    EXPECT_FALSE(contains(command_line + variables, "dev_ann"));
    for (const auto variable : split(variables, '\0')) {
        if (!variable.starts_with("RCLONE_") || !contains(variable, "_PASS=")) continue;
        EXPECT_FALSE(contains(command_line, variable.substr(variable.find('=') + 1))) << variable;
    }

    drive.quit();
    expect_nothing_left();
    for (const auto& name : files_below(computer.home.path())) {
        EXPECT_FALSE(contains(content_of(computer.home / name), "dev_ann")) << name;
    }
}

TEST_F(RealMount, ARejectedTokenIsReportedAndNeverCountsAsMounted) {
    service.revoke_token("ann@example.com");
    drive.start(location);

    ASSERT_TRUE(eventually([&] { return shell.was_rejected(); }));
    EXPECT_EQ(shell.rejection.copy()->token, "dev_ann");
    EXPECT_EQ(drive.state().kind, drive::MountState::Connecting);
    EXPECT_THAT(service.requests("GET /drive/dav/changes/me"), IsEmpty());
}

TEST_F(RealMount, AServerThatIsDownIsWaitedFor) {
    service.stop();
    drive.start(location);
    ASSERT_TRUE(reaches({drive::MountState::Connecting, "Cannot reach Vendarilo. Retrying."}));

    service.start();
    EXPECT_TRUE(reaches(mounted));
}

TEST_F(RealMount, ABlockedDriveSaysSo) {
    server.set_blocked(true);
    drive.start(location);
    EXPECT_TRUE(reaches({drive::MountState::Connecting, "Vendarilo's server blocked the drive. Try again later."}));
}

TEST_F(RealMount, ARefusalIsKnownByItsStatusWhenTheServerGivesNoReasonPhrase) {
    server.set_wording({.reason_phrase = false, .body = standin::Drive::Wording::Body::Xml});
    server.set_refusing(403);
    drive.start(location);
    ASSERT_TRUE(reaches({drive::MountState::Connecting, "Vendarilo's server blocked the drive. Try again later."}));

    server.set_refusing(401);
    EXPECT_TRUE(eventually([&] { return shell.was_rejected(); }));
}

TEST_F(RealMount, RefusedUploadsGiveTheNoticeAndOneDialogOfEachKind) {
    server.set_wording({.reason_phrase = false, .body = standin::Drive::Wording::Body::Xml});
    server.put("Songs/Other.als", "");
    mount_drive();
    const auto refused_with = [&](const std::string& name, const std::string& notice) {
        must(overwrite_file(location / "Songs" / name, "more than ten bytes"));
        return eventually([&] { return shell.limit_notice.copy() == notice; });
    };

    server.set_storage_full(true);
    ASSERT_TRUE(refused_with("Größe.als", "Storage full: Größe.als was not uploaded"));
    ASSERT_TRUE(refused_with("Second.als", "Storage full: Second.als was not uploaded"));
    for (const auto* const name : {"Größe.als", "Second.als"}) must(remove_item(location / "Songs" / name));
    server.set_largest_file(10);
    server.set_storage_full(false);
    ASSERT_TRUE(refused_with("Take.wav", "Too large to upload: Take.wav"));

    drive.stop({drive::MountState::Unmounted});
    EXPECT_EQ(shell.limit_notice.copy(), std::nullopt);
    computer.stop();
    EXPECT_THAT(
        computer.dialogs.messages.copy(),
        ElementsAre(
            testing::Field(&MessageDialog::text,
                           "Your Vendarilo storage is full. Größe.als was not uploaded. Open Vendarilo to "
                           "make room or to get more storage."),
            testing::Field(&MessageDialog::text, "Take.wav was not uploaded. One file can be up to 10 bytes.")));
}

TEST_F(RealMount, RacingStartsAndStopsNeverRunTwoPrograms) {
    mount_drive();
    std::vector<Thread> racers;
    for (int racer = 0; racer < 3; ++racer) {
        racers.push_back(app.threads.spawn("a racer", [&, racer] {
            drive.start(location);
            drive.wait_settled(racer * 400ms);
            racer == 1 ? drive.stop({drive::MountState::Unmounted}) : void(drive.restart_active());
        }));
    }

    // One scan alone can straddle a change of programs.
    const auto two_are_running = [&] {
        const auto seen = programs_mounting(location);
        std::this_thread::sleep_for(100ms);
        return seen.size() > 1 && seen == programs_mounting(location);
    };
    while (!std::ranges::all_of(racers, &Thread::finished)) EXPECT_FALSE(two_are_running());

    const auto last = mount_drive();
    EXPECT_THAT(programs_mounting(location), ElementsAre(last));
    drive.quit();
    expect_nothing_left();
}

TEST_F(RealMount, TheNextStartEndsAProgramThatOutlivedItsApplication) {
    server.put("Song.als", "song");
    const auto leftover = leftover_program();
    const auto open_song = must(File::open(location / "Song.als"));

    start_drive(drive, true);
    ASSERT_TRUE(reaches(mounted));
    EXPECT_TRUE(leftover.child->try_wait());
    EXPECT_EQ(content_of(location / "Song.als"), "song");
}

TEST_F(RealMount, TheStartLeavesTheProgramThatThisRunHasStartedAlone) {
    const auto pid = mount_drive();
    clean_up_and_mount(drive, true);
    EXPECT_EQ(drive.state(), mounted);
    EXPECT_THAT(programs_mounting(location), ElementsAre(pid));
    EXPECT_EQ(content_of(pid_file), std::to_string(pid));
}

TEST_F(RealMount, TheNextStartClearsTheMountOfAProgramThatDiedWithItsApplication) {
    leftover_program().child->end();
    must(update_settings(app, [](Settings& settings) { settings.dismounted = true; }));

    start_drive(drive, false);
    ASSERT_TRUE(eventually([&] { return !is_mounted(location); }));
    expect_nothing_left();
}

}  // namespace
}  // namespace vendarilo::test
