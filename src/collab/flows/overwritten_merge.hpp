#pragma once

#include <string>

#include "collab/state/collab.hpp"

// Until Live has loaded a set that was merged in place it still holds the old one, and a save puts that back over the
// merge. Live even offers such a save as it opens the new set. The copy would then claim the head's work without
// holding it, and its next version would delete that work.
namespace vendarilo::collab::flows {

/// Call it as soon as the merge has been written over the set.
void note_merge_in_place(Collab& collab, const Path& set, const std::string& merge_id);

/// If the save wrote over merges that Live had not loaded, the copy goes back to the base it had before them. The
/// saved set stays, and getting changes merges the head into it again.
void take_back_overwritten_merges(Collab& collab, const live_link::Event::Saved& save);

}  // namespace vendarilo::collab::flows
