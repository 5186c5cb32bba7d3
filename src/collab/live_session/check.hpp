#pragma once

#include "collab/state/collab.hpp"

namespace vendarilo::collab::live_session {

/// Has the script check whether live work can run on this computer: {app, checks, live, ok, platform, script}.
Result<Json> collab_live_check(Collab& collab);

}  // namespace vendarilo::collab::live_session
