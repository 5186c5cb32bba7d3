#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "host/desktop.hpp"

namespace vendarilo {

inline constexpr std::string_view live_bundle_identifier = "com.ableton.live";

/// The process id of the front application, when that is Ableton Live in any of its editions.
std::optional<std::int32_t> live_in_front(Workspace& workspace);

}  // namespace vendarilo
