#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/path.hpp"

namespace vendarilo::collab::flows {

/// "Song (v4).als", from "Song.als" as from "Song (v3).als".
std::string versioned_name(std::string_view set_name, std::int64_t number);

/// The name itself when nothing in the folder has it, or else the first free one of "Song (2).als", "Song (3).als", ...
std::string free_set_name(const Path& folder, std::string_view set_name);

}  // namespace vendarilo::collab::flows
