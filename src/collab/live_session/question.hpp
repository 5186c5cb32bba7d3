#pragma once

#include <optional>
#include <string>

#include "collab/live_session/start_rule.hpp"

// What comes before a switch that would replace the user's set.
namespace vendarilo::collab::live_session {

/// {needsSwitch: {number, lost, canKeep, copies}}, or nothing when the set already equals the start version. `lost` is
/// null when the two could not be compared. `changed` says that the set differs from its base.
std::optional<Json> question(Collab& collab, const Api& api, const LocalCopy& copy, const StartPoint::Version& start,
                             const Json& fingerprint, bool changed);

/// Copies the set to "Song (my copy 2024-05-17 21.30).als" beside it, and gives that name. It replaces no file.
Result<std::string> keep_copy(const App& app, const Path& set);

}  // namespace vendarilo::collab::live_session
