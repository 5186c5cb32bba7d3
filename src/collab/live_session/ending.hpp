#pragma once

#include <optional>
#include <string>

#include "collab/state/collab.hpp"

namespace vendarilo::collab::live_session {

/// Ends that project's session, if it has one.
void leave(Collab& collab, const std::string& project_id);

/// Ends the session when Live has closed, has restarted, or has another set open.
void on_live_changed(Collab& collab);

/// How a session ends on this side.
struct End {
    /// The `error` of the final view.
    std::optional<std::string> reason;
    bool tells_script = false;
};

// The callers of these two hold `SESSION_TURN`, and have just taken the session out of `ACTIVE`.

/// Tells the script and the page, and keeps the session's work.
void end_active(Collab& collab, const ActiveSession& session, const End& end);

/// Keeps the work of a session that was live to its end: records the end, has Live save once more, and then shares
/// the set as a version.
void live_ended(Collab& collab, const ActiveSession& session);

}  // namespace vendarilo::collab::live_session
