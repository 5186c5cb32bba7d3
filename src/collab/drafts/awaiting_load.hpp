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

/// Moves each file that a switch set aside back to its place, as long as that place is empty or holds the file that
/// the switch put there. A file that cannot go back stays in before-merge.
void put_back_set_aside(const Path& folder, const SetAside& aside);

/// Call it before the state names the new base and Live is asked to load the set: `written` is the set file as the
/// application left it, nothing while it has yet to write it, and `asked_at` what the link has heard so far. The
/// record tells the written set and the one before by their marks. Where Live has yet to load an earlier write, the
/// way back still leads to the base and the set from before that one, and what each switch set aside goes back.
Result<> note_unloaded_set(Collab& collab, const HeldProject& held, UnloadedSet done,
                           std::optional<transfer::FileStamp> written, live_link::Heard asked_at);

/// Call it once the state names the switch's version: `written` is the set file as the switch left it, and `draft` the
/// switch's own.
Result<> note_switch_done(const HeldProject& held, transfer::FileStamp written,
                          const std::optional<std::string>& draft);

/// Call it once Live has loaded the set, or when its write has been undone.
void forget_unloaded_set(Collab& collab, const HeldProject& held);

/// Call it whenever Live reports the set that it has open, on the thread that reports it. It notes whether Live has
/// loaded a set that it was asked to, and the record is then brought up to date on a thread of its own, which waits
/// for the project's lock.
void note_set_in_live(Collab& collab);

/// Where the record leaves the copy.
enum class WrittenSet {
    /// Live holds the written set, or the project's set is another file by now: there is no record.
    Settled,
    /// Live has yet to load it, and the file is as the application wrote it.
    Unloaded,
    /// Live reported a load of the written set since the application asked for it, and has not saved since. Its next
    /// save tells which set it holds; only one that tells neither is then taken for the written set.
    Loaded,
    /// Live saved the set that it held before over it. The copy went back to its earlier base, and there is no record.
    TakenBack,
    /// Live saved over it, and what it saved tells neither set. The save is kept among the set's copies and makes no
    /// draft, and the page is told.
    Undecided,
};

/// Brings the record up to date. First, what the downloads of a switch that ended before its record listed them set
/// aside goes back (collab/store/unloaded_set.hpp). Which set Live holds, what it saves tells: a save whose content or
/// object ids are those of one set and not the other (held_set.hpp). A load that Live reports, by a hello while the
/// file is as the application wrote it, tells only where the save tells neither. Once Live holds the written set, or
/// the project's set is another file, the record goes. A save of the earlier set makes the copy go back to its base,
/// state, drafts and files from before the writes, and the merges among them count as undone; the set file stays as it
/// is. A hello that opens a connection tells only what Live has open: then, as the first time that a run finds the
/// record, Live is asked again to load the written set, if it has the earlier one's file open.
Result<WrittenSet> settle_unloaded_set_locked(Collab& collab, const HeldProject& held);

}  // namespace vendarilo::collab::drafts
