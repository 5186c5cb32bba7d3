#pragma once

#include <algorithm>
#include <utility>

#include "base/time.hpp"

namespace vendarilo::drive {

/// The pauses between attempts: 2, 4, 8, 16 and 32 seconds, then a minute each.
class BackOff {
public:
    Duration next() { return std::exchange(pause_, std::min<Duration>(2 * pause_, 60s)); }
    void reset() { *this = {}; }

private:
    Duration pause_ = 2s;
};

}  // namespace vendarilo::drive
