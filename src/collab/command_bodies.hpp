#pragma once

#include <string>
#include <string_view>

#include "collab/flows/page_answers.hpp"
#include "collab/flows/share.hpp"
#include "collab/state/collab.hpp"

// The page's project commands that are more than the call of one flow. Both block.
namespace vendarilo::collab {

/// Shares the set, asking first if that would lose something, unless the user is already `sure`. During live work the
/// head may have moved on.
Result<flows::ShareAnswer> collab_save_version(Collab& collab, const std::string& project_id, std::string_view note,
                                               bool sure);

/// Lets the user pick a set. Nothing when they cancel.
Result<std::optional<flows::ChosenSet>> collab_choose_set(App& app);

}  // namespace vendarilo::collab
