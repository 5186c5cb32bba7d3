#include "tests/support/manual_clock.hpp"

#include <algorithm>

#include "tests/support/expect.hpp"

namespace vendarilo::test {

ManualClock::ManualClock() : started_(std::chrono::system_clock::now()) {}

Instant ManualClock::now() const { return Instant(24h + elapsed_.load()); }

WallTime ManualClock::wall_time() const { return started_.load() + elapsed_.load(); }

void ManualClock::set_wall_time(WallTime time) { started_ = time - elapsed_.load(); }

void ManualClock::advance(Duration duration) {
    auto before = elapsed_.load();
    while (!elapsed_.compare_exchange_weak(before, before + duration)) {
    }
    wake_all();
}

bool ManualClock::has_sleeper(Duration duration) const {
    const auto waits = deadlines();
    return std::find(waits.begin(), waits.end(), now() + duration) != waits.end();
}

void ManualClock::await_sleeper(Duration duration, std::source_location where) const {
    const auto failure = [&](std::string_view why) {
        return fmt::format("no thread came to wait for {} ms: {}", duration / 1ms, why);
    };
    std::optional<std::vector<Standstill::Sleeper>> stuck;
    if (!eventually([&] { return has_sleeper(duration) || (stuck = standstill()); })) {
        abandon(failure("patience ran out"), where);
    }
    const auto awaited = [&](const Standstill::Sleeper& sleeper) {
        return sleeper.clock->clock == this && sleeper.left == duration;
    };
    // The sleeper may have come between the two looks.
    if (stuck && std::ranges::none_of(*stuck, awaited)) abandon(failure("none can, " + describe(*stuck)), where);
}

void ManualClock::elapse(Duration duration, std::source_location where) {
    await_sleeper(duration, where);
    advance(duration);
}

bool ManualClock::skip_waits_until(Duration longest_wait, const std::function<bool()>& holds,
                                   std::source_location where) {
    const auto give_up = std::chrono::steady_clock::now() + patience;
    while (!holds()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        const auto stuck = standstill();
        const auto waits = deadlines();
        const auto next = std::min_element(waits.begin(), waits.end());
        const auto left = next == waits.end() ? Duration::max() : *next - now();
        if (left > 0s && left <= longest_wait) {
            advance(left);
        } else if (stuck && !holds()) {
            // The condition is read again after the look, for the last thing that the threads did before it.
            abandon(fmt::format("no wait of up to {} ms is left to skip: {}", longest_wait / 1ms, describe(*stuck)),
                    where);
        }
        std::this_thread::sleep_for(500us);
    }
    return true;
}

std::optional<std::vector<Standstill::Sleeper>> ManualClock::standstill() const {
    return standstill_ ? standstill_->sleepers() : std::nullopt;
}

void ManualClock::block(std::condition_variable& condition, std::unique_lock<std::mutex>& lock, Instant /*deadline*/) {
    condition.wait(lock);
}

}  // namespace vendarilo::test
