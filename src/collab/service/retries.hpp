#pragma once

#include "base/clock.hpp"
#include "base/result.hpp"

namespace vendarilo::collab::transfer {

/// Runs the job until it succeeds, three times at most, and gives the last result.
template <class Job>
Result<> with_retries(Clock& clock, Job job) {
    auto outcome = job();
    for (const auto wait : {2s, 10s}) {
        if (outcome || !clock.sleep_for(wait)) break;
        outcome = job();
    }
    return outcome;
}

}  // namespace vendarilo::collab::transfer
