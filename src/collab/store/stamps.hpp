#pragma once

#include <string>

#include "host/app.hpp"

namespace vendarilo::collab {

/// YYYYMMDDTHHMMSS.mmmZ in UTC. Each stamp of a run is greater than the one before, as a time and as text, even when
/// the clock stands still or goes back.
std::string new_stamp(App& app);

}  // namespace vendarilo::collab
