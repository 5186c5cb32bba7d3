#pragma once

#include <optional>
#include <string>

#include "collab/flows/merge_folder.hpp"
#include "collab/state/collab.hpp"

namespace vendarilo::collab::flows {

/// Brings the project's head into the local copy and opens the result in Live. A writable copy is merged with it; a
/// read-only copy is replaced, and its old set kept. Conflicts wait for `resolve`.
Result<ChangesAnswer> get_changes(Collab& collab, const std::string& project_id);

/// Merges the sets of the held project's prepared merge folder, and applies the result unless there are conflicts.
Result<MergeAnswer> run_get_changes_merge(Collab& collab, const MergeFolder& merge, const Api& api, const Plan& plan,
                                          MergeFolder::Answers answers = MergeFolder::Answers::None);

}  // namespace vendarilo::collab::flows
