#pragma once

#include <cstdint>
#include <string>

#include "collab/state/collab.hpp"
#include "collab/store/unloaded_set.hpp"
#include "collab/transfer/local_files.hpp"

// Keeps the record of a set that Live has yet to load (collab/store/unloaded_set.hpp) up to date, and takes the copy
// back to its earlier base when Live saves the set that it still holds over the written one.
namespace vendarilo::collab::drafts {

/// Copies the base and what belongs with it into before-merge under the stamp, before a switch replaces them.
Result<> keep_base_before_switch(const Path& folder, const std::string& stamp);

/// Moves each file that the switch set aside back to its place, as long as that place is empty or holds the file that
/// the switch put there. A file that cannot go back stays in before-merge.
void put_back_set_aside(const Path& folder, const UnloadedSet& done);

/// Call it once the set and the base are written, and before the state names the new base and Live is asked to load
/// the set: `written` is the set file as the application left it, and `asked_at` what the link has heard so far. Where
/// Live has yet to load an earlier write, the way back still leads to the base from before that one.
Result<> note_unloaded_set(Collab& collab, const HeldProject& held, UnloadedSet done, transfer::FileStamp written,
                           live_link::Heard asked_at);

/// Call it once Live has loaded the set, or when its write has been undone.
void forget_unloaded_set(Collab& collab, const HeldProject& held);

/// Call it whenever Live reports the set that it has open, on the thread that reports it. It notes whether Live has
/// loaded a set that it was asked to, and the record is then brought up to date on a thread of its own, which waits
/// for the project's lock.
void note_set_in_live(Collab& collab);

/// Brings the record up to date. Once Live has loaded the set as the application wrote it, or the project's set is
/// another file, the record goes. Before that, a set file that no longer is as the application wrote it makes the copy
/// go back to its base, state, drafts and files from before the writes, and the merges among them count as undone; the
/// set file stays as it is. The first time that a run finds the record while Live has the set from before open, it
/// asks Live to load the written one: the run that asked before may have ended first. Answers whether Live has yet to
/// load the set.
Result<bool> settle_unloaded_set_locked(Collab& collab, const HeldProject& held);

}  // namespace vendarilo::collab::drafts
