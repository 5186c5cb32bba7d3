#pragma once

#include <string>

#include "collab/flows/page_answers.hpp"
#include "collab/state/collab.hpp"

namespace vendarilo::collab::flows {

/// The newest kept copies of the project's set, and how many more there are.
KeptList kept_list(Collab& collab, const std::string& project_id);

/// Brings a copy back beside the project's sets and opens it. It stays there even if Live cannot be asked to.
Result<KeptOpened> kept_open(Collab& collab, const std::string& project_id, const std::string& id);

}  // namespace vendarilo::collab::flows
