#pragma once

#include "collab/live_session/page_answers.hpp"
#include "collab/state/collab.hpp"

namespace vendarilo::collab::live_session {

/// Has the script check whether live work can run on this computer.
Result<LiveCheck> collab_live_check(Collab& collab);

}  // namespace vendarilo::collab::live_session
