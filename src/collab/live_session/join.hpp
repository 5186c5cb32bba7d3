#pragma once

#include <string>

#include "collab/live_session/page_answers.hpp"
#include "collab/state/collab.hpp"

namespace vendarilo::collab::live_session {

/// The user's answer to an earlier join's question.
struct Consent {
    /// The start version may replace the local set.
    bool to_switch = false;

    /// The session is to start from the local set as it is. It counts only while nobody is in the room and the set may
    /// go straight into main.
    bool to_keep = false;
};

/// Joins the project's live session, or starts it, after bringing the local set in line with the version that the
/// session starts from, which may first need the user's consent.
///
/// A session that is running goes on until the new one takes its place.
Result<JoinAnswer> join(Collab& collab, const std::string& project_id, Consent consent = {});

}  // namespace vendarilo::collab::live_session
