#pragma once

#include <optional>
#include <string>

#include "collab/state/collab.hpp"

// A session between its join and its end: what the script reports of it, and how the page steers it.
namespace vendarilo::collab::live_session {

/// Applies a session_state message and shows the page the result.
void on_script_state(Collab& collab, const Json& message);

/// Whether the user wants the other people's pointers drawn over Live.
bool pointers_on(App& app);
Result<> set_pointers(Collab& collab, bool on);

/// Asks the script to follow that person, or nobody. The view changes when the script reports it.
Result<> follow(Collab& collab, const std::string& project_id, const std::optional<std::string>& peer);

}  // namespace vendarilo::collab::live_session
