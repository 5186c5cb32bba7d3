#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <vector>

#include "base/clock.hpp"
#include "base/time.hpp"

namespace vendarilo {

/// The pauses between the tries of something that may fail for a while. After the n-th failure in a row comes the
/// n-th pause; past the last one, the last repeats, or the tries end.
class Schedule {
public:
    /// These pauses, then the last one for ever.
    static Schedule rising(std::initializer_list<Duration> pauses);

    /// These pauses and no more: one try more than there are pauses.
    static Schedule limited(std::initializer_list<Duration> pauses);

    /// The same pause after each failure, for ever.
    static Schedule every(Duration pause);

    /// The same tries, but none after a failure that comes this long after the first try or later.
    Schedule within(Duration limit) const;

    /// The pause after this many failures in a row (1 or more); none when no try is left.
    std::optional<Duration> after(std::size_t failures) const;

    std::optional<Duration> limit() const { return limit_; }

private:
    Schedule(std::vector<Duration> pauses, bool repeats) : pauses_(std::move(pauses)), repeats_(repeats) {}

    std::vector<Duration> pauses_;
    bool repeats_;
    std::optional<Duration> limit_;
};

/// One thing's failures in a row, and when it may be tried again, by a clock that the caller also waits on. The first
/// try begins when it is made; a success starts the count again. It belongs to one thread.
class BackOff {
public:
    BackOff(Clock& clock, Schedule schedule);

    /// Counts a failure now. False when the schedule leaves no further try.
    bool failed();

    /// The next failure counts as the first.
    void succeeded();

    std::size_t failures() const { return failures_; }

    /// The pause after the latest failure; zero before the first.
    Duration pause() const { return pause_; }

    /// When the next try may begin: the first try's time until a failure, then the latest failure's and its pause.
    Instant due() const { return due_; }

    /// Waits on the clock until the next try is due. False when the clock stopped.
    [[nodiscard]] bool wait() const;

private:
    Clock& clock_;
    Schedule schedule_;
    Instant first_try_;
    std::size_t failures_ = 0;
    Duration pause_{};
    Instant due_;
};

}  // namespace vendarilo
