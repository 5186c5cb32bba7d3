#pragma once

#include <optional>
#include <string>

#include "collab/flows/page_answers.hpp"
#include "collab/state/collab.hpp"
#include "collab/store/state.hpp"

// A project's copy on this computer. None of these takes the project's lock.
namespace vendarilo::collab::flows {

std::optional<LocalCopy> local(Collab& collab, const std::string& project_id);

/// The copy, or a sentence when there is none.
Result<LocalCopy> existing_copy(Collab& collab, const std::string& project_id);

/// The same, and the copy must be one that may change the project.
Result<LocalCopy> writable(Collab& collab, const std::string& project_id);

/// What the page shows about the copy; nothing when there is none.
std::optional<LocalInfo> local_info(Collab& collab, const std::string& project_id);

}  // namespace vendarilo::collab::flows
