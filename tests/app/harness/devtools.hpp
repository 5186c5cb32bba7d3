#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/json.hpp"

namespace vendarilo::test {

/// Tells by its address which of the application's pages is meant.
using PageChoice = std::function<bool(std::string_view address)>;

/// One request of the DevTools protocol to a page, over a connection of its own, and its result.
Result<Json> ask_devtools(std::uint16_t port, const PageChoice& is_meant, const std::string& method,
                          const Json& parameters);

}  // namespace vendarilo::test
