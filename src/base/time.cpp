/*
 * Turns calendar times into milliseconds and UTC text; iso builds on unix_millis and so shares its
 * clamp at 1970.
 */
#include "base/time.hpp"

#include <algorithm>
#include <ctime>

#include <fmt/format.h>

namespace vendarilo {

std::uint64_t unix_millis(WallTime time) {
    const auto since_1970 = std::max(time.time_since_epoch(), Duration::zero());
    return static_cast<std::uint64_t>(since_1970 / 1ms);
}

std::string iso(WallTime time) {
    const auto millis = unix_millis(time);
    const auto seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // The year counts from 1900 and the month from 0. For 1500 milliseconds this gives
    // 1970-01-01T00:00:01.500Z.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec, millis % 1000);
}

}  // namespace vendarilo
