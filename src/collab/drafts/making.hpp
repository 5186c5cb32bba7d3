#pragma once

#include <optional>
#include <string>

#include "collab/drafts/queue.hpp"
#include "collab/state/collab.hpp"
#include "collab/store/state.hpp"

namespace vendarilo::collab::drafts {

/// Whether the page hears about the packing: it does when the user is waiting for it.
enum class Progress { Silent, Shown };

/// Packs the set, a file of the held project's copy, and writes the draft's files there, without queueing it. Gives
/// nothing when the packed set has the fingerprint `parent_fp`; without one it gives a draft or fails.
Result<std::optional<Item>> pack_draft(Collab& collab, const HeldFile& set,
                                       const std::optional<std::string>& parent_fp);

/// Queues the held project's set as a draft, and answers whether it did. It does not when the newest draft already
/// holds the set, or when the file was saved with a track frozen for sharing.
Result<bool> make_draft_locked(Collab& collab, const HeldState& state, Progress progress);

/// The same for when the newest draft cannot be uploaded, and so does not count as holding the set.
Result<bool> remake_draft_locked(Collab& collab, const HeldState& state);

}  // namespace vendarilo::collab::drafts
