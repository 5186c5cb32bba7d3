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
    if (!eventually([&] { return has_sleeper(duration); })) {
        abandon(fmt::format("no thread came to wait for {} ms", duration / 1ms), where);
    }
}

void ManualClock::elapse(Duration duration, std::source_location where) {
    await_sleeper(duration, where);
    advance(duration);
}

bool ManualClock::skip_waits_until(Duration longest_wait, const std::function<bool()>& holds) {
    const auto give_up = std::chrono::steady_clock::now() + patience;
    while (!holds()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        const auto waits = deadlines();
        if (!waits.empty()) {
            const auto left = *std::min_element(waits.begin(), waits.end()) - now();
            if (left > 0s && left <= longest_wait) advance(left);
        }
        std::this_thread::sleep_for(500us);
    }
    return true;
}

void ManualClock::block(std::condition_variable& condition, std::unique_lock<std::mutex>& lock, Instant /*deadline*/) {
    condition.wait(lock);
}

}  // namespace vendarilo::test
