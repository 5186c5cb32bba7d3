#pragma once

#include <optional>

#include "base/clock.hpp"
#include "base/guarded.hpp"
#include "base/scope_exit.hpp"

namespace vendarilo {

/// Guarded data that threads can wait on. A condition is called with the data, under the lock, and may change it
/// (to take what it waited for).
template <class T>
class Monitor : public Guarded<T> {
public:
    using Guarded<T>::Guarded;

    /// Runs `change` on the data and lets the waiters test their conditions again.
    template <class Change>
    auto update(const Change& change) {
        const auto data = this->lock();
        // Rung under the lock: a waiter that sees the change may destroy the monitor at once.
        const ScopeExit notify([this] { notify_all(); });
        return change(*data);
    }

    /// For changes made through `lock`.
    void notify_all() { bell_.ring(); }

    /// Whether the condition held in time. False too when the clock stops.
    template <class Condition>
    bool wait_for(Clock& clock, Duration limit, Condition holds) {
        return wait_until(clock, clock.now() + limit, holds);
    }

    /// Without a limit: false only when the clock stops.
    template <class Condition>
    bool wait(Clock& clock, Condition holds) {
        return wait_until(clock, std::nullopt, holds);
    }

    template <class Condition>
    bool wait_until(Clock& clock, std::optional<Instant> deadline, Condition holds) {
        while (true) {
            const auto seen = bell_.rings();
            if (holds(*this->lock())) return true;
            if (!clock.wait(bell_, seen, deadline)) return holds(*this->lock());
        }
    }

private:
    Bell bell_;
};

}  // namespace vendarilo
