/*
 * Time here is a counter, `elapsed_`, that `advance` raises before it wakes the sleeping threads.
 * Both the monotonic and the calendar time derive from it. The waiting helpers poll the deadlines
 * of those sleepers in real time, and ask the standstill, if there is one, whether going on is
 * pointless.
 */
#include "tests/support/manual_clock.hpp"

#include <algorithm>

#include "tests/support/expect.hpp"
#include "tests/support/vain_waits.hpp"

namespace vendarilo::test {

ManualClock::ManualClock() : started_(std::chrono::system_clock::now()) {}

// Starts a day in, so code that subtracts up to 24 hours from a fresh clock's time does not go
// below zero.
Instant ManualClock::now() const { return Instant(24h + elapsed_.load()); }

WallTime ManualClock::wall_time() const { return started_.load() + elapsed_.load(); }

// Stores the time less what has elapsed, as `wall_time` adds that back. With 5 s elapsed, setting
// 12:00:00 stores 11:59:55.
void ManualClock::set_wall_time(WallTime time) { started_ = time - elapsed_.load(); }

void ManualClock::advance(Duration duration) {
    auto before = elapsed_.load();
    // A failed exchange loads the current value into `before`, so advances from several threads
    // add up and none is lost.
    while (!elapsed_.compare_exchange_weak(before, before + duration)) {
    }
    count_clock_move();
    wake_all();
}

bool ManualClock::has_sleeper(Duration duration) const {
    const auto waits = deadlines();
    return std::find(waits.begin(), waits.end(), now() + duration) != waits.end();
}

void ManualClock::await_sleeper(Duration duration, std::source_location where) const {
    const auto failure = [&](std::string_view why) {
        return fmt::format("no thread came to wait for {} ms{}", duration / 1ms, why);
    };
    std::optional<std::vector<Standstill::Seen>> seen;
    const auto hopeless = [&] { return seen && stuck(*seen); };
    const auto arrived_or_hopeless = [&] {
        if (has_sleeper(duration)) return true;
        seen = look_at_threads();
        return hopeless();
    };
    if (!eventually(arrived_or_hopeless, where)) {
        abandon(failure(seen ? " in time: " + describe(*seen) : ""), where);
    }
    // Reading `clock` is sound only after `hopeless()`: a stuck thread is asleep, and so has a
    // clock.
    const auto awaited = [&](const Standstill::Seen& thread) {
        return thread.clock->clock == this && thread.left == duration;
    };
    // The sleeper may have come between the two looks.
    if (hopeless() && std::ranges::none_of(*seen, awaited))
        abandon(failure(", and none can: " + describe(*seen)), where);
}

void ManualClock::elapse(Duration duration, std::source_location where) {
    await_sleeper(duration, where);
    advance(duration);
}

bool ManualClock::skip_waits_until(Duration longest_wait, const std::function<bool()>& holds,
                                   std::source_location where) {
    // Patience runs on the real clock, since this one stands still between jumps.
    const auto give_up = std::chrono::steady_clock::now() + patience;
    while (!holds()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        const auto seen = look_at_threads();
        const auto waits = deadlines();
        const auto next = std::min_element(waits.begin(), waits.end());
        const auto left = next == waits.end() ? Duration::max() : *next - now();
        // A wait with nothing left is already over, and its thread only needs real time to leave
        // it. Without any wait, `left` is the maximum and no jump is made. With 300 ms and 5000 ms
        // pending and a limit of 1000 ms, time moves by 300 ms.
        if (left > 0s && left <= longest_wait) {
            advance(left);
        } else if (seen && stuck(*seen) && !holds()) {
            // The condition is read again after the look, for the last thing that the threads did before it.
            abandon(fmt::format("no wait of up to {} ms is left to skip: {}", longest_wait / 1ms, describe(*seen)),
                    where);
        }
        std::this_thread::sleep_for(500us);
    }
    return true;
}

std::optional<std::vector<Standstill::Seen>> ManualClock::look_at_threads() const {
    if (!standstill_) return std::nullopt;
    return standstill_->look();
}

void ManualClock::block(std::condition_variable& condition, std::unique_lock<std::mutex>& lock, Instant /*deadline*/) {
    // Waits without a timeout, as real time says nothing about the deadline: `advance` has to wake
    // the thread.
    condition.wait(lock);
}

}  // namespace vendarilo::test
