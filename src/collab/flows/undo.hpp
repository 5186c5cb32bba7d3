#pragma once

#include <string>

#include "collab/state/collab.hpp"

namespace vendarilo::collab::flows {

/// Puts the set, the base and the state back as they were before the newest merge that is not undone yet, and opens
/// that set in Live. The merged set is not lost: it stays under its own name, or as a kept copy. After a failure it
/// can simply be called again.
Result<> undo_merge(Collab& collab, const std::string& project_id);

}  // namespace vendarilo::collab::flows
