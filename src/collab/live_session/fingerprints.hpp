#pragma once

#include <optional>
#include <string>

#include "collab/state/collab.hpp"

// Comparing sets. A fingerprint here is the engine's whole answer, since the script needs the object ids in it.
namespace vendarilo::collab::live_session {

/// An answer in which the engine reports a failure is given back too. It equals no other.
Result<Json> fingerprint_raw(Collab& collab, const Path& set);

std::optional<std::string> set_fp(const Json& fingerprint);

/// The ids of the set's tracks, returns and scenes.
Result<Json> uids_of(const Json& fingerprint);

/// Whether the set with that fingerprint is unchanged since the copy's base.
Result<bool> is_base(Collab& collab, const Path& folder, const Json& fingerprint);

/// Whether two sets can stand in for each other in a session: the same content under the same object ids.
Result<bool> interchangeable(const Json& one, const Json& other);

}  // namespace vendarilo::collab::live_session
