/*
 * Lets threads wait for a bell, a deadline or input, and lists each wait in `waiters_` while it
 * lasts. `stop` uses that list to wake the threads that wait on bells, and `look_at_waits` uses it
 * to tell which threads are able to go on. Where both locks are held, the list's is taken before a
 * bell's mutex; the opposite order could deadlock.
 */
#include "base/clock.hpp"

#include <cerrno>

#include <poll.h>

#include "base/posix.hpp"
#include "base/scope_exit.hpp"

namespace vendarilo {
namespace {

/// Whether a read would return at once, with bytes, the end, or an error.
bool has_input(int descriptor, int timeout_ms) {
    pollfd wanted{.fd = descriptor, .events = POLLIN, .revents = 0};
    int ready = 0;
    while ((ready = ::poll(&wanted, 1, timeout_ms)) < 0 && errno == EINTR) {
    }
    // An error from poll counts as input too, so that the caller goes on to read and meets the
    // error there.
    return ready != 0;
}

}  // namespace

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
    // Nobody else can reach this bell, so only the deadline or a stop ends the wait.
    Bell silent;
    wait(silent, 0, now() + duration);
    return !stopped_;
}

bool Clock::wait(Bell& bell, std::uint64_t seen, std::optional<Instant> deadline) {
    const auto entry = [&] {
        const auto waiters = waiters_.lock();
        return waiters->insert(waiters->end(), {std::this_thread::get_id(), &bell, seen, deadline});
    }();
    // Declared before the bell's lock and so run after it is released: the list is never locked
    // while this thread holds the bell's mutex.
    const ScopeExit leave([&] { waiters_.lock()->erase(entry); });

    std::unique_lock lock(bell.mutex_);
    // A ring between the caller's look at `rings()` and this call is not lost: with `seen` at 3
    // and the count at 4, the wait returns true at once. A ring also wins over a stop or a
    // deadline that has passed.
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

void Clock::wait_for_input(const File& source, std::string_view awaited, std::optional<pid_t> writer) {
    const auto entry = [&] {
        const auto waiters = waiters_.lock();
        return waiters->insert(waiters->end(), {std::this_thread::get_id(), nullptr, 0, std::nullopt,
                                                source.descriptor(), std::string(awaited), writer});
    }();
    const ScopeExit leave([&] { waiters_.lock()->erase(entry); });
    // Without a timeout, only input, the end or an error on the descriptor ends this wait;
    // `wake_all` passes over it because it has no bell.
    while (!has_input(source.descriptor(), -1)) {
    }
}

void Clock::stop() {
    {
        // The flag changes under the hooks' lock, which `StopHook` also takes to register. A hook
        // is thus either in the list here or sees the stopped clock and interrupts by itself.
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
        if (!waiter.bell) continue;
        // A waiter checks `stopped_` under this mutex. Taking it here means that a waiter which
        // saw the old value is already blocked, and so receives the notification.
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
        if (waiter.descriptor >= 0) {
            // The thread reads only after it has left this list, so input that is there now is still unread. What it
            // wrote may still be on its way to the other end, whose thread is then about to go on: so is this one.
            const bool moving = has_input(waiter.descriptor, 0) || has_output_in_flight(waiter.descriptor);
            waits.push_back({waiter.thread, std::nullopt, moving, waiter.awaited_input, waiter.writer});
            continue;
        }
        const std::scoped_lock lock(waiter.bell->mutex_);
        const bool due = waiter.deadline && now() >= *waiter.deadline;
        // The wait can end if its bell has rung since `seen`, the clock has stopped or the
        // deadline has come, even if its thread has not woken yet.
        waits.push_back(
            {waiter.thread, waiter.deadline, waiter.bell->rings_ != waiter.seen || stopped_ || due, {}, std::nullopt});
    }
    // Called with the list still locked, so no wait can be added or removed while `look` runs.
    look(waits);
}

StopHook::StopHook(Clock& clock, std::function<void()> interrupt) : clock_(clock) {
    const auto hooks = clock_.stop_hooks_.lock();
    if (clock_.stopped()) interrupt();
    entry_ = hooks->insert(hooks->end(), std::move(interrupt));
}

// Waits for the hooks' lock, so an interrupt that `stop` is running finishes before its hook goes.
StopHook::~StopHook() { clock_.stop_hooks_.lock()->erase(entry_); }

}  // namespace vendarilo
