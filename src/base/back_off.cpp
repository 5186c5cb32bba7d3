/*
 * Turns a count of failures in a row into the pause before the next try. `Schedule` is a fixed
 * table, while `BackOff` keeps the count and the due time: callers report each outcome, then wait.
 */
#include "base/back_off.hpp"

#include <algorithm>
#include <limits>
#include <utility>

namespace vendarilo {

Schedule Schedule::rising(std::initializer_list<Duration> pauses) { return {pauses, true}; }

Schedule Schedule::limited(std::initializer_list<Duration> pauses) { return {pauses, false}; }

Schedule Schedule::every(Duration pause) { return {{pause}, true}; }

Schedule Schedule::within(Duration limit) const {
    auto limited = *this;
    limited.limit_ = limit;
    return limited;
}

std::optional<Duration> Schedule::after(std::size_t failures) const {
    if (failures == 0 || pauses_.empty()) return std::nullopt;
    // With pauses of 1 s and 5 s, failures 1 and 2 give 1 s and 5 s; failure 3 gives 5 s again if
    // the schedule repeats, otherwise nothing.
    if (failures <= pauses_.size()) return pauses_[failures - 1];
    if (repeats_) return pauses_.back();
    return std::nullopt;
}

BackOff::BackOff(Clock& clock, Schedule schedule)
    : clock_(clock), schedule_(std::move(schedule)), first_try_(clock.now()), due_(first_try_) {}

bool BackOff::failed() {
    const auto now = clock_.now();
    // Stops at the maximum, since wrapping round to 0 would make `after` answer that no try is
    // left.
    if (failures_ < std::numeric_limits<std::size_t>::max()) ++failures_;
    const auto pause = schedule_.after(failures_);
    if (!pause) return false;
    if (const auto limit = schedule_.limit(); limit && now - first_try_ >= *limit) return false;
    pause_ = *pause;
    due_ = now + *pause;
    return true;
}

void BackOff::succeeded() {
    failures_ = 0;
    pause_ = {};
    due_ = clock_.now();
}

// A due time that has passed becomes a sleep of zero, which still reports a stopped clock.
bool BackOff::wait() const { return clock_.sleep_for(std::max(due_ - clock_.now(), Duration{})); }

}  // namespace vendarilo
