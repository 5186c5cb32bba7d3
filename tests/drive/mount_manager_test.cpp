#include <csignal>

#include "base/files.hpp"
#include "drive/limits.hpp"
#include "tests/drive/running_drive.hpp"

namespace vendarilo::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

class Manager : public RunningDrive {
protected:
    std::future<void> begin_stop() {
        return computer.in_background([&] { drive.stop({drive::MountState::Unmounted}); });
    }
};

TEST_F(Manager, AStopAsksTheProgramToQuitAndReturnsOnceItHas) {
    auto stopped = begin_stop();
    clock.await_sleeper(250ms);
    EXPECT_EQ(drive.state(), drive::MountState{drive::MountState::Unmounted});
    const auto request = remote_control.requests("POST /core/quit").at(0);
    EXPECT_EQ(request.body, "{}");
    EXPECT_EQ(request.header("authorization"), "Basic dmVuZGFyaWxvOnNlY3JldA==");

    run.process.child->send_signal(SIGTERM);
    run.process.child->wait();
    clock.advance(250ms);
    stopped.get();
    EXPECT_FALSE(path_exists(pid_file));
}

TEST_F(Manager, EveryStopClearsTheStorageLimitNotice) {
    shell.set_limit_notice("Storage full: Song.als was not uploaded");
    run.process.child->end();
    EXPECT_TRUE(drive.stop_if_current(generation, {drive::MountState::SignedOut}));
    EXPECT_EQ(shell.limit_notice.copy(), std::nullopt);
}

TEST_F(Manager, AProgramThatIsBeingStoppedLeavesNoStorageLimitNotice) {
    // As a drive program that tries its waiting uploads once more as it quits.
    run.process.child->end();
    ASSERT_TRUE(drive.end_run(generation));
    const auto refusing = begin_run("/bin/sh",
                                    {"-c",
                                     "trap 'echo \"x ERROR : Take.als: Failed: 507\" >&2; exit' TERM; "
                                     "echo started >&2; while :; do sleep 0.01; done"},
                                    drive::watch_for_limits(drive, generation));
    ASSERT_TRUE(eventually([&] { return contains(refusing.process.tail->text(), "started"); }));

    auto stopped = begin_stop();
    clock.await_sleeper(250ms);
    refusing.process.child->send_signal(SIGTERM);
    refusing.process.child->wait();
    clock.advance(250ms);
    stopped.get();

    EXPECT_THAT(refusing.process.tail->text(), HasSubstr("507"));
    EXPECT_EQ(shell.limit_notice.copy(), std::nullopt);
    computer.stop();
    EXPECT_THAT(computer.dialogs.messages.copy(), SizeIs(1));
}

TEST_F(Manager, AProgramThatNeitherAnswersNorQuitsIsKilledAfterItsGrace) {
    remote_control.inject(standin::Fault::silence());
    auto stopped = begin_stop();
    ASSERT_TRUE(eventually([&] { return remote_control.faults_struck() == 1; }));
    computer.network_clock.advance(5s);

    clock.await_sleeper(250ms);
    clock.advance(4750ms);
    clock.await_sleeper(250ms);
    EXPECT_EQ(run.process.child->try_wait(), std::nullopt);

    clock.advance(250ms);
    stopped.get();
    EXPECT_EQ(must(run.process.child->try_wait()).signal, SIGKILL);
    EXPECT_THAT(computer.tool_calls("umount"), ElementsAre("-f\t" + location.native()));
}

TEST_F(Manager, TheThreadsOfAnEarlierStartOrProcessChangeNothing) {
    ASSERT_TRUE(drive.end_run(generation));
    const auto second = begin_run();
    const int changes = shell.state_changes;
    drive.set_note(run.id, "stale");
    drive.set_note(second.id, std::nullopt);
    EXPECT_EQ(drive.state(), drive::MountState{drive::MountState::Mounted});
    EXPECT_EQ(shell.state_changes, changes);

    second.process.child->end();
    drive.stop({drive::MountState::SignedOut});
    EXPECT_FALSE(drive.set_state(generation, {drive::MountState::Mounted}));
    EXPECT_FALSE(drive.stop_if_current(generation, {drive::MountState::Unmounted}));
    EXPECT_FALSE(must(drive.begin_run(generation, [] { return fail("a stale start must not run a program"); })));
    EXPECT_EQ(drive.state(), drive::MountState{drive::MountState::SignedOut});
    EXPECT_EQ(shell.state_changes, changes + 1);
}

TEST_F(Manager, NothingStartsOnceTheApplicationQuits) {
    run.process.child->end();
    drive.quit();
    drive.start(location);

    EXPECT_EQ(drive.state(), drive::MountState{drive::MountState::Unmounted});
    EXPECT_EQ(drive.active_location(), std::nullopt);
}

TEST_F(Manager, WaitingForItToSettleEndsAtANoteOrAtTheLimit) {
    const auto wait = [&] { return computer.in_background([&] { return drive.wait_settled(45s); }); };
    drive.set_state(generation, {drive::MountState::Connecting});

    auto in_vain = wait();
    clock.elapse(45s);
    EXPECT_EQ(in_vain.get(), drive::MountState{drive::MountState::Connecting});

    auto until_noted = wait();
    clock.await_sleeper(45s);
    drive.set_state(generation, {drive::MountState::Connecting, "Slow."});
    EXPECT_EQ(until_noted.get().note, "Slow.");
}

}  // namespace
}  // namespace vendarilo::test
