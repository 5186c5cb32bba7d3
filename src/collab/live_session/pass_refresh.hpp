#pragma once

#include <cstdint>
#include <string>

#include "collab/state/collab.hpp"

namespace vendarilo::collab::live_session {

/// Starts the thread that hands the script a new relay pass every twelve minutes. It ends within five seconds of the
/// session with that generation.
void start_pass_refresh(Collab& collab, const std::string& project_id, std::uint64_t generation);

}  // namespace vendarilo::collab::live_session
