/*
 * Accepts a JSON number as whole whether it is stored as an integer or a float. Integers are tried
 * first, because a double cannot hold each of them exactly above 2^53.
 */
#include "overlay/whole_numbers.hpp"

#include <cmath>
#include <utility>

namespace vendarilo::overlay {
namespace {

/// 2^63 and 2^64, each exactly a double: a float below them fits the type.
constexpr double signed_end = 9223372036854775808.0;
constexpr double unsigned_end = 18446744073709551616.0;

std::optional<double> whole_float(const Json& value) {
    if (!value.is_number_float()) return std::nullopt;
    const auto number = value.get<double>();
    // Infinity equals its own trunc, so it has to be ruled out separately.
    if (!std::isfinite(number) || std::trunc(number) != number) return std::nullopt;
    return number;
}

}  // namespace

std::optional<std::int64_t> signed_whole(const Json& value) {
    if (const auto whole = integer_of(value)) return whole;
    const auto number = whole_float(value);
    // The lower end is included and the upper is not: -2^63 fits, 2^63 does not. Casting a double
    // outside the range would be undefined.
    if (!number || *number < -signed_end || *number >= signed_end) return std::nullopt;
    return static_cast<std::int64_t>(*number);
}

std::optional<std::uint64_t> unsigned_whole(const Json& value) {
    if (const auto whole = unsigned_of(value)) return whole;
    const auto number = whole_float(value);
    if (!number || *number < 0 || *number >= unsigned_end) return std::nullopt;
    return static_cast<std::uint64_t>(*number);
}

}  // namespace vendarilo::overlay
