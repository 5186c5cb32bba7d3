#pragma once

#include "collab/state/collab.hpp"

namespace vendarilo::collab::drafts {

/// Starts the thread that uploads every project's queued drafts: at once, whenever it is kicked, and at least every
/// ten minutes. After a failure it leaves that project alone for a time that grows.
void start_worker(Collab& collab);

}  // namespace vendarilo::collab::drafts
