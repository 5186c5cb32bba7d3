#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace vendarilo {

using namespace std::chrono_literals;

using Duration = std::chrono::nanoseconds;

/// A point on the monotonic clock, for deadlines and intervals.
using Instant = std::chrono::time_point<std::chrono::steady_clock, Duration>;

/// A point on the calendar, which the user or the system may move.
using WallTime = std::chrono::time_point<std::chrono::system_clock, Duration>;

/// Whole milliseconds since 1970; 0 for an earlier time.
std::uint64_t unix_millis(WallTime time);

/// YYYY-MM-DDTHH:MM:SS.mmmZ in UTC. A time before 1970 reads as the start of 1970.
std::string iso(WallTime time);

}  // namespace vendarilo
