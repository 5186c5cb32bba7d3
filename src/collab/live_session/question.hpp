#pragma once

#include <optional>
#include <string>

#include "collab/live_session/page_answers.hpp"
#include "collab/live_session/start_rule.hpp"

// What comes before a switch that would replace the user's set.
namespace vendarilo::collab::live_session {

/// What the question offers besides the switch.
struct Offer {
    /// The session may start from the local set instead.
    bool can_keep = false;

    /// The set differs from its base, so a copy of it is left beside it.
    bool copies = false;
};

/// The question, or nothing when the set already equals the start version.
std::optional<NeedsSwitch> question(Collab& collab, const Api& api, const LocalCopy& copy,
                                    const StartPoint::Version& start, const Json& fingerprint, const Offer& offer);

/// Copies the set to "Song (my copy 2024-05-17 21.30).als" beside it, and gives that name. It replaces no file.
Result<std::string> keep_copy(const App& app, const Path& set);

}  // namespace vendarilo::collab::live_session
