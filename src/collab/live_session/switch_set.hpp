#pragma once

#include <string>

#include "collab/service/api.hpp"
#include "collab/state/collab.hpp"

namespace vendarilo::collab::live_session {

/// Makes that version of main the held copy's base and its set, and gives the set's path once Live has loaded it. A set
/// that equals the version already is left alone.
///
/// Whatever is replaced stays in before-merge. Set, base, state and the project's files change together: after a
/// failure they are either all as before, or, when only Live did not load the set, all switched and on record until
/// it does. A save of the old set that Live makes meanwhile is such a failure, and stays as the set; one that it makes
/// later takes the switch back in the same way.
Result<Path> switch_set(Collab& collab, const HeldProject& held, const Api& api, const std::string& version_id);

}  // namespace vendarilo::collab::live_session
