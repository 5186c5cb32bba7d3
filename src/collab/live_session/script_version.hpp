#pragma once

#include <string_view>

#include "base/result.hpp"
#include "collab/live_link/snapshot.hpp"

namespace vendarilo::collab::live_session {

/// Compares dotted numbers part by part. A part that is missing or is no number counts as 0.
bool version_at_least(std::string_view version, std::string_view minimum);

/// Fails with what the user has to do, unless a script is connected that is recent enough for live work.
Result<> require_usable_script(const live_link::Snapshot& link);

}  // namespace vendarilo::collab::live_session
