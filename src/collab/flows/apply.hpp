#pragma once

#include <string>
#include <vector>

#include "collab/flows/merge_folder.hpp"
#include "collab/flows/page_answers.hpp"
#include "collab/state/collab.hpp"
#include "collab/store/state.hpp"

namespace vendarilo::collab::flows {

/// Makes the merge folder's new set, which holds the head's work, the held copy's set and the head its base; queues it
/// as a draft and opens it in Live. It refuses when the copy has changed since the plan was made, and what it replaces
/// can be had back through `undo_merge`.
///
/// Wherever it stops, the state never claims more of the head's work than the set holds: a set that is ahead of its
/// state only gets merged once more, while one that is behind would delete that work with the next share.
Result<Changed> apply(Collab& collab, const MergeFolder& merge, const Api& api, const Plan& plan,
                      MergeFolder::NewSet new_set, const std::vector<std::string>& lines);

Changed changed_answer(const State& state, const std::vector<std::string>& lines);

}  // namespace vendarilo::collab::flows
