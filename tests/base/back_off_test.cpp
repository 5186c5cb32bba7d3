/*
 * Checks how BackOff turns a schedule and a clock into pauses and due times. A failure is reported
 * with failed(), which also tells whether another try is left; pause() and due() then describe
 * that try, and succeeded() starts the schedule afresh. The clock is moved by hand, so no test
 * sits through a real pause.
 */
#include "base/back_off.hpp"

#include "base/threads.hpp"
#include "tests/support/manual_clock.hpp"

namespace vendarilo::test {
namespace {

/// The pause after each failure in a row, until the schedule leaves no try.
std::vector<Duration> pauses_of(const Schedule& schedule, std::size_t failures) {
    // The count bounds the loop for schedules that repeat their last pause. With limited({2s,
    // 10s}) the third failure leaves no try, so two pauses come back.
    ManualClock clock;
    BackOff back_off(clock, schedule);
    std::vector<Duration> pauses;
    while (pauses.size() < failures && back_off.failed()) pauses.push_back(back_off.pause());
    return pauses;
}

TEST(BackOff, PausesAsItsScheduleSays) {
    using Pauses = std::vector<Duration>;
    EXPECT_EQ(pauses_of(Schedule::rising({2s, 4s, 8s}), 5), (Pauses{2s, 4s, 8s, 8s, 8s}));
    EXPECT_EQ(pauses_of(Schedule::limited({2s, 10s}), 5), (Pauses{2s, 10s}));
    EXPECT_EQ(pauses_of(Schedule::every(500ms), 3), (Pauses{500ms, 500ms, 500ms}));
}

TEST(BackOff, IsDueAfterTheLatestFailureAndItsPause) {
    ManualClock clock;
    BackOff back_off(clock, Schedule::rising({5s, 30s}));
    const auto start = clock.now();
    EXPECT_EQ(back_off.due(), start);

    clock.advance(1s);
    ASSERT_TRUE(back_off.failed());
    EXPECT_EQ(back_off.due(), start + 1s + 5s);
    clock.advance(7s);
    ASSERT_TRUE(back_off.failed());
    EXPECT_EQ(back_off.failures(), 2);
    // Counted from the second failure at 8 s, not from the earlier due time of 6 s: 8 + 30 = 38 s.
    EXPECT_EQ(back_off.due(), start + 8s + 30s);

    back_off.succeeded();
    EXPECT_EQ(back_off.due(), clock.now());
    ASSERT_TRUE(back_off.failed());
    EXPECT_EQ(back_off.pause(), 5s);
}

TEST(BackOff, EndsAtAFailureThatComesAtItsLimitOrLater) {
    ManualClock clock;
    BackOff back_off(clock, Schedule::every(500ms).within(2s));
    // At 1.9 s a try is still left, although its pause would end at 2.4 s; exactly 2 s is already
    // too late.
    clock.advance(1900ms);
    EXPECT_TRUE(back_off.failed());
    clock.advance(100ms);
    EXPECT_FALSE(back_off.failed());
}

TEST(BackOff, WaitsOnItsClockUntilTheNextTryIsDue) {
    ManualClock clock;
    BackOff back_off(clock, Schedule::every(10s));
    ASSERT_TRUE(back_off.failed());
    clock.advance(4s);

    Threads threads;
    const auto waiting = threads.spawn("waiting", [&] { EXPECT_TRUE(back_off.wait()); });
    clock.elapse(6s);
    waiting.join();

    // The try is due by now, and still a stopped clock makes the wait answer false.
    clock.stop();
    EXPECT_FALSE(back_off.wait());
}

}  // namespace
}  // namespace vendarilo::test
