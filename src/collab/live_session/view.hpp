#pragma once

#include <optional>
#include <string>

#include "collab/state/session.hpp"

// The session's view at each stage of its life.
namespace vendarilo::collab::live_session {

SessionView joining_view(const std::string& project_id, const std::string& role);

/// After a session_state message of any shape. Only the project, the role and `pointers` carry over.
SessionView reported_view(const SessionView& before, const Json& report);

/// After an end on this side.
SessionView final_view(const SessionView& before, const std::optional<std::string>& reason);

}  // namespace vendarilo::collab::live_session
