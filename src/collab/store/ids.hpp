#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vendarilo::collab {

/// 1 to 64 ASCII letters, digits and hyphens: safe as a file name and inside a request's path.
bool is_id(std::string_view text);

/// The id unchanged, if it is one.
Result<std::string> check_id(std::string_view id);

}  // namespace vendarilo::collab
