#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "collab/flows/merge_folder.hpp"
#include "collab/state/collab.hpp"

// A review puts a member's draft up for listening before it becomes a version of main. The reviewer's own set and
// state are never touched: an accepted version reaches their copy through getting changes.
namespace vendarilo::collab::flows {

/// Sends the set as it is on disk. Answers {reviewId}.
Result<Json> send_for_review(Collab& collab, const std::string& project_id, std::string_view note);

/// Merges the draft onto the head into a preview set, and opens that in Live. Answers {opened, lines, author}, or
/// {mergeId, conflicts} for `resolve`.
Result<Json> review_open(Collab& collab, const std::string& project_id, const std::string& review_id);

/// The merging and opening, for the prepared merge folder of the held project with that id.
Result<Json> run_review_merge(Collab& collab, const HeldProject& held, const std::string& merge_id, const Plan& plan,
                              const std::optional<Path>& choices = {});

/// Posts the preview, as it is on disk, as the new head. Answers {versionId, number}; or, when main has moved on since
/// the preview was made, opens the review afresh and answers {listenAgain, message, review}.
Result<Json> review_accept(Collab& collab, const std::string& project_id, const std::string& review_id,
                           std::string_view note);

/// Removes what listening left on this computer. The service is not told.
Result<Json> review_close(Collab& collab, const std::string& project_id, const std::string& review_id);

}  // namespace vendarilo::collab::flows
