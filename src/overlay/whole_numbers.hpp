#pragma once

#include <cstdint>
#include <optional>

#include "base/json.hpp"

// What peers send was written by scripts, in which every number is a float: 3.0 is as whole as 3.
namespace vendarilo::overlay {

/// The value of a number without fraction that fits the type; nothing for any other value.
std::optional<std::int64_t> signed_whole(const Json& value);
std::optional<std::uint64_t> unsigned_whole(const Json& value);

}  // namespace vendarilo::overlay
