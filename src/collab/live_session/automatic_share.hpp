#pragma once

#include <optional>
#include <string>

#include "collab/api/records.hpp"
#include "collab/flows/share.hpp"
#include "collab/state/collab.hpp"

// The versions that live work shares without asking: one before a session and one after it. Their failures are only
// logged.
namespace vendarilo::collab::live_session {

/// False for a project whose changes go through reviews.
bool works_live(const api::Status& project);

/// Whether live work may put this copy's set straight into main.
bool may_share(const api::Status& project, const State& state);

/// Gives the id of the new version in main, if the share made one.
std::optional<std::string> share_before_session(Collab& collab, const std::string& project_id, bool allow_behind,
                                                flows::ShareMode::Kind loss_check);

/// Starts the thread that waits for Live's last save of the session and then shares the set, unless the project is in
/// live work again by then.
Thread save_at_end(Collab& collab, const std::string& project_id, const std::string& since, const std::string& ended);

}  // namespace vendarilo::collab::live_session
