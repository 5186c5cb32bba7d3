/*
 * Checks the primitives on which threads wait: a Monitor wakes its waiters and keeps to its
 * deadline, a stopped clock frees those who wait on it, and an exception that leaves a thread
 * reaches the crash handler.
 */
#include "base/crash.hpp"
#include "base/monitor.hpp"
#include "base/socket.hpp"
#include "base/threads.hpp"
#include "tests/support/expect.hpp"
#include "tests/support/manual_clock.hpp"

namespace vendarilo::test {
namespace {

TEST(Monitor, LosesNoWakeUpBetweenTwoThreads) {
    Clock clock;
    Monitor<int> turn;
    const auto play = [&](int first) {
        // The players take the even and the odd turns, 2000 each, and wait for each other's
        // update. A lost wake-up would leave both waiting until patience runs out.
        for (int mine = first; mine < 4000; mine += 2) {
            ASSERT_TRUE(turn.wait_for(clock, patience, [&](int now) { return now == mine; }));
            turn.update([](int& now) { ++now; });
        }
    };
    Threads threads;
    threads.spawn("the other player", [&] { play(1); });
    play(0);
}

TEST(Monitor, GivesUpAtItsDeadlineAndNoEarlier) {
    ManualClock clock;
    Monitor<bool> never;
    Threads threads;
    const auto waiting = threads.spawn("waiting", [&] { EXPECT_FALSE(never.wait_for(clock, 10s, std::identity{})); });

    clock.await_sleeper(10s);
    clock.advance(9s);
    // After 9 of the 10 s the bell rings while the value is still false, so the wait has to go on
    // for its last second.
    never.notify_all();
    clock.elapse(1s);
    waiting.join();

    Clock real;
    const auto before = real.now();
    EXPECT_FALSE(never.wait_for(real, 2ms, std::identity{}));
    EXPECT_GE(real.now() - before, 2ms);
}

TEST(Clock, StoppingFreesSleepersWaitersAndBlockedSockets) {
    ManualClock clock;
    Monitor<bool> never;
    const auto listener = must(listen_on_port(0));
    Threads threads;
    threads.spawn("sleeping", [&] { EXPECT_FALSE(clock.sleep_for(1h)); });
    threads.spawn("waiting", [&] { EXPECT_FALSE(never.wait(clock, std::identity{})); });
    threads.spawn("accepting", [&] {
        // accept blocks in the kernel, out of a monitor's reach, so the hook shuts the socket down
        // when the clock stops.
        const StopHook hook(clock, [&] { shut_down_socket(listener); });
        EXPECT_FALSE(accept_connection(listener));
    });

    // Just the sleeper is known to have begun. The others may come to their waits after the stop
    // and still have to return.
    clock.await_sleeper(1h);
    clock.stop();
    threads.join_all();
}

TEST(Threads, AnEscapedExceptionReachesTheCrashHandlerAndNothingElse) {
    std::string reported;
    const auto before =
        set_crash_handler([&](auto where, auto what) { reported = fmt::format("{}: {}", where, what); });
    Threads threads;
    threads.spawn("the poll", [] { throw std::logic_error("a bug"); }).join();
    // The handler refers to the local string, so it is replaced before the test returns.
    set_crash_handler(before);

    EXPECT_EQ(reported, "the poll: a bug");
}

}  // namespace
}  // namespace vendarilo::test
