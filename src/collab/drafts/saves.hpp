#pragma once

#include <optional>

#include "collab/state/collab.hpp"

namespace vendarilo::collab::drafts {

/// Of saves of one set that follow each other more closely than this, only the last becomes a draft.
inline constexpr Duration quiet_time = 2s;

/// Turns a save that Live reported into a queued draft, if it is a save of a writable project's set. It waits out
/// the quiet time, so each report needs a thread of its own.
void on_saved(Collab& collab, const Path& set, const std::optional<Json>& uids);

}  // namespace vendarilo::collab::drafts
