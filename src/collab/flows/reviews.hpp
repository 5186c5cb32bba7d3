#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "collab/flows/merge_folder.hpp"
#include "collab/flows/page_answers.hpp"
#include "collab/state/collab.hpp"

// A review puts a member's draft up for listening before it becomes a version of main. The reviewer's own set and
// state are never touched: an accepted version reaches their copy through getting changes.
namespace vendarilo::collab::flows {

/// Sends the set as it is on disk.
Result<ReviewSent> send_for_review(Collab& collab, const std::string& project_id, std::string_view note);

/// Merges the draft onto the head into a preview set, and opens that in Live. Conflicts wait for `resolve`.
Result<ReviewAnswer> review_open(Collab& collab, const std::string& project_id, const std::string& review_id);

/// The merging and opening, for the prepared merge folder of the held project.
Result<ReviewAnswer> run_review_merge(Collab& collab, const MergeFolder& merge, const Plan& plan,
                                      MergeFolder::Answers answers = MergeFolder::Answers::None);

/// Posts the preview, as it is on disk, as the new head; or, when main has moved on since the preview was made, opens
/// the review afresh.
Result<AcceptAnswer> review_accept(Collab& collab, const std::string& project_id, const std::string& review_id,
                                   std::string_view note);

/// Removes what listening left on this computer. The service is not told.
Result<> review_close(Collab& collab, const std::string& project_id, const std::string& review_id);

}  // namespace vendarilo::collab::flows
