#pragma once

#include <atomic>
#include <functional>
#include <source_location>

#include "base/clock.hpp"
#include "tests/support/standstill.hpp"

namespace vendarilo::test {

/// A clock that moves only when the test moves it.
class ManualClock final : public Clock {
public:
    ManualClock();

    Instant now() const override;
    WallTime wall_time() const override;

    /// Moves the calendar alone, in either direction.
    void set_wall_time(WallTime time);

    /// Moves time on and wakes those whose wait is over. It does not wait for them.
    void advance(Duration duration);

    /// From now on, a wait below that those threads can no longer end fails at once, saying what they wait for.
    void judge_waits_by(const Standstill& standstill) { standstill_ = &standstill; }

    /// From now on, a wait below is never judged hopeless, only waited out.
    void stop_judging_waits() { standstill_ = nullptr; }

    /// Whether some thread's wait ends exactly `duration` from now.
    bool has_sleeper(Duration duration) const;

    /// Waits until that is so, which shows that the thread has done its work and come back to its wait.
    void await_sleeper(Duration duration, std::source_location where = std::source_location::current()) const;

    /// Waits until a thread sleeps for exactly `duration`, then lets that time pass.
    void elapse(Duration duration, std::source_location where = std::source_location::current());

    /// Until the condition holds, jumps to the end of any wait that has at most `longest_wait` left. Longer waits
    /// never move time themselves, but shorter ones that repeat will reach them. False when patience runs out.
    /// Only the threads and the clock may make the condition true, not another process.
    [[nodiscard]] bool skip_waits_until(Duration longest_wait, const std::function<bool()>& holds,
                                        std::source_location where = std::source_location::current());

private:
    void block(std::condition_variable& condition, std::unique_lock<std::mutex>& lock, Instant deadline) override;

    /// Where the application's threads are; nothing for a clock that judges no waits.
    std::optional<std::vector<Standstill::Seen>> look_at_threads() const;

    const Standstill* standstill_ = nullptr;

    std::atomic<Duration> elapsed_ = Duration::zero();
    std::atomic<WallTime> started_;
};

}  // namespace vendarilo::test
