#pragma once

#include <string>

#include "base/back_off.hpp"
#include "base/result.hpp"

namespace vendarilo::collab::transfer {

/// Why a try failed, and whether another could go better: the network may come back, but this computer's disk,
/// full or forbidden, would fail the same way again.
struct TryFailure {
    std::string message;
    bool on_this_computer = false;
};

template <class T = void>
using TryResult = Result<T, TryFailure>;

/// A step on this computer's files, which no retry mends.
template <class T>
TryResult<T> on_this_computer(Result<T> step) {
    if (!step) return fail(TryFailure{std::move(step.error()), true});
    if constexpr (std::is_void_v<T>) {
        return {};
    } else {
        return *std::move(step);
    }
}

/// A step that crosses the network.
inline Failure<TryFailure> across_the_network(Failure<std::string> failure) {
    return fail(TryFailure{std::move(failure.error)});
}

/// Runs the job until it succeeds, three times at most, and gives the last result. A failure on this computer ends
/// it at once.
template <class Job>
Result<> with_retries(Clock& clock, Job job) {
    BackOff tries(clock, Schedule::limited({2s, 10s}));
    auto outcome = job();
    while (!outcome && !outcome.error().on_this_computer && tries.failed() && tries.wait()) outcome = job();
    if (!outcome) return fail(std::move(outcome.error().message));
    return {};
}

}  // namespace vendarilo::collab::transfer
