/*
 * Checks that eventually gives up early when a VainWaitJudge finds that nothing can make its
 * condition true, and that it waits on while something still can. The judge takes its view of the
 * threads from a Standstill, and why_nothing_can_move gives the reason, or nullopt while something
 * may move. The tests first put a thread to sleep on a manual clock, so that whatever else they
 * start decides the verdict.
 */
#include "tests/support/vain_waits.hpp"

#include <atomic>
#include <thread>

#include "base/child.hpp"
#include "base/files.hpp"
#include "tests/support/expect.hpp"
#include "tests/support/manual_clock.hpp"
#include "tests/support/temp_folder.hpp"

namespace vendarilo::test {
namespace {

/// A thread asleep on a clock that only the test moves, watched and judged as a computer's threads are.
struct AsleepOnTheClock {
    ManualClock clock;
    Threads threads;
    Standstill standstill{threads, {{"clock", &clock}}};
    // Declared last, so it is destroyed first, before the standstill and the threads that it looks
    // at.
    VainWaitJudge judge{standstill};

    AsleepOnTheClock() {
        threads.spawn("the poll", [this] { std::ignore = clock.sleep_for(5s); });
        // The tests need the poll asleep from the start; until then it is a thread that may still
        // move.
        if (!eventually([&] { return clock.has_sleeper(5s); })) abandon("the poll never slept");
    }

    ~AsleepOnTheClock() {
        // Nobody else moves the clock, so the join would hang if the stop did not end the poll's
        // sleep.
        clock.stop();
        threads.join_all();
    }
};

/// How long a wait for the condition took, and whether it held.
struct Waited {
    bool held;
    Duration took;
};

Waited wait_for(const std::function<bool()>& holds) {
    const auto started = std::chrono::steady_clock::now();
    const bool held = eventually(holds);
    return {held, std::chrono::steady_clock::now() - started};
}

TEST(VainWaits, AWaitThatNothingCanEndEndsAtOnce) {
    const AsleepOnTheClock asleep;
    EXPECT_EQ(why_nothing_can_move(), "the poll waits 5000 ms on the clock");
    const auto waited = wait_for([] { return false; });
    EXPECT_FALSE(waited.held);
    EXPECT_LT(waited.took, 1s);
}

// Each comes true some time after the wait begins, while the watched threads sleep on the clock.
TEST(VainWaits, AWaitThatSomethingStillEndsLateIsNotCutShort) {
    // Sleeps in real time, which the manual clock does not show.
    const auto later = [](std::atomic<bool>& done) {
        std::this_thread::sleep_for(300ms);
        done = true;
    };
    {
        SCOPED_TRACE("a watched thread that blocks off the clock");
        AsleepOnTheClock asleep;
        std::atomic<bool> done = false;
        asleep.threads.spawn("the worker", [&] { later(done); });
        EXPECT_TRUE(wait_for([&] { return done.load(); }).held);
    }
    {
        SCOPED_TRACE("a thread that nobody watches");
        const AsleepOnTheClock asleep;
        std::atomic<bool> done = false;
        // The standstill is not told of this thread. It has to be joined below, since destroying a
        // joinable std::thread ends the program.
        std::thread unwatched([&] { later(done); });
        EXPECT_TRUE(wait_for([&] { return done.load(); }).held);
        unwatched.join();
    }
    {
        SCOPED_TRACE("a child process");
        const AsleepOnTheClock asleep;
        const TempFolder folder;
        const auto mark = folder / "mark";
        // With sh -c, the argument after the script becomes $0, so the shell creates the mark
        // after 0.3 s.
        const auto child =
            must(Child::spawn({.program = "/bin/sh", .arguments = {"-c", "sleep 0.3; echo > \"$0\"", mark.native()}}));
        const auto waited = wait_for([&] { return path_exists(mark); });
        EXPECT_TRUE(waited.held);
        // Shows that the wait lasted until the child wrote; 250 ms leaves some slack below its 300
        // ms.
        EXPECT_GE(waited.took, 250ms);
        std::ignore = child->wait();
    }
    {
        SCOPED_TRACE("a condition that moves the clock itself");
        AsleepOnTheClock asleep;
        std::atomic<int> ticks = 0;
        asleep.threads.spawn("the ticker", [&] {
            while (asleep.clock.sleep_for(1s)) ++ticks;
        });
        // The condition does the moving: a call that finds the ticker asleep for 1 s moves the
        // clock by 1 s, until 50 ticks are counted. The poll's 5 s pass on the way, and its thread
        // ends.
        EXPECT_TRUE(wait_for([&] {
                        if (asleep.clock.has_sleeper(1s)) asleep.clock.advance(1s);
                        return ticks >= 50;
                    }).held);
    }
}

TEST(VainWaits, AChildThatTheTestJudgesIdleKeepsNoWaitOpen) {
    AsleepOnTheClock asleep;
    const auto child = must(Child::spawn({.program = "/bin/sleep", .arguments = {"300"}}));
    EXPECT_EQ(why_nothing_can_move(), std::nullopt);
    asleep.standstill.judge_processes_by([&](pid_t pid) { return pid == child->pid(); });
    // A child that has just started may still be awake, so the verdict can take a moment.
    EXPECT_TRUE(eventually([&] { return why_nothing_can_move().has_value(); }));
    child->end();
}

}  // namespace
}  // namespace vendarilo::test
