#include "base/clock.hpp"

#include "base/scope_exit.hpp"

namespace vendarilo {

void Bell::ring() {
    const std::scoped_lock lock(mutex_);
    ++rings_;
    changed_.notify_all();
}

std::uint64_t Bell::rings() const {
    const std::scoped_lock lock(mutex_);
    return rings_;
}

Instant Clock::now() const { return std::chrono::steady_clock::now(); }

WallTime Clock::wall_time() const { return std::chrono::system_clock::now(); }

bool Clock::sleep_for(Duration duration) {
    Bell silent;
    wait(silent, 0, now() + duration);
    return !stopped_;
}

bool Clock::wait(Bell& bell, std::uint64_t seen, std::optional<Instant> deadline) {
    const auto entry = [&] {
        const auto waiters = waiters_.lock();
        return waiters->insert(waiters->end(), {std::this_thread::get_id(), &bell, seen, deadline});
    }();
    const ScopeExit leave([&] { waiters_.lock()->erase(entry); });

    std::unique_lock lock(bell.mutex_);
    while (bell.rings_ == seen) {
        if (stopped_ || (deadline && now() >= *deadline)) return false;
        if (deadline) {
            block(bell.changed_, lock, *deadline);
        } else {
            bell.changed_.wait(lock);
        }
    }
    return true;
}

void Clock::stop() {
    {
        const auto hooks = stop_hooks_.lock();
        if (stopped_.exchange(true)) return;
        for (const auto& interrupt : *hooks) interrupt();
    }
    wake_all();
}

void Clock::block(std::condition_variable& condition, std::unique_lock<std::mutex>& lock, Instant deadline) {
    condition.wait_until(lock, deadline);
}

void Clock::wake_all() {
    const auto waiters = waiters_.lock();
    for (const auto& waiter : *waiters) {
        const std::scoped_lock lock(waiter.bell->mutex_);
        waiter.bell->changed_.notify_all();
    }
}

std::vector<Instant> Clock::deadlines() const {
    std::vector<Instant> found;
    const auto waiters = waiters_.lock();
    for (const auto& waiter : *waiters) {
        if (waiter.deadline) found.push_back(*waiter.deadline);
    }
    return found;
}

void Clock::look_at_waits(const std::function<void(const std::vector<Waiting>&)>& look) const {
    const auto waiters = waiters_.lock();
    std::vector<Waiting> waits;
    for (const auto& waiter : *waiters) {
        const std::scoped_lock lock(waiter.bell->mutex_);
        const bool due = waiter.deadline && now() >= *waiter.deadline;
        waits.push_back({waiter.thread, waiter.deadline, waiter.bell->rings_ != waiter.seen || stopped_ || due});
    }
    look(waits);
}

StopHook::StopHook(Clock& clock, std::function<void()> interrupt) : clock_(clock) {
    const auto hooks = clock_.stop_hooks_.lock();
    if (clock_.stopped()) interrupt();
    entry_ = hooks->insert(hooks->end(), std::move(interrupt));
}

StopHook::~StopHook() { clock_.stop_hooks_.lock()->erase(entry_); }

}  // namespace vendarilo
