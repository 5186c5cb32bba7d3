#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "collab/state/collab.hpp"
#include "collab/store/state.hpp"
#include "collab/transfer/local_files.hpp"

// A switch of the set to another version, for as long as Live has not loaded the switched set. Live then still holds
// the set that the switch replaced, and may save it over the switched file at any moment, also while this
// application is not running. Such a save is the user's work on the copy's earlier base: taken for work on the
// version, it would drop the version's work at the next share. The record lies in the metadata folder, so that a
// restart forgets nothing, and its writers hold the project's lock.
namespace vendarilo::collab::drafts {

struct UnloadedSwitch {
    /// Names what the switch kept in before-merge.
    std::string stamp;

    /// The copy's state before the switch.
    State state;

    /// The set file as the switch wrote it.
    std::uint64_t set_size = 0;
    std::uint64_t set_modified_ns = 0;

    /// The draft of the switched set, by its packed file. None for a copy that makes no drafts.
    std::optional<std::string> draft;

    /// The files that the switch set aside, by their paths in the project, each with the sha256 of the file that it
    /// put in their place.
    std::map<std::string, std::string> replaced;

    /// The set file is now as the application left it.
    void note_written(transfer::FileStamp set);
    bool is_as_written(const std::optional<transfer::FileStamp>& set) const;

    static auto json_fields() {
        return fields(field("stamp", &UnloadedSwitch::stamp), field("state", &UnloadedSwitch::state),
                      field("setSize", &UnloadedSwitch::set_size),
                      field("setModifiedNs", &UnloadedSwitch::set_modified_ns), field("draft", &UnloadedSwitch::draft),
                      field("replaced", &UnloadedSwitch::replaced).or_default());
    }
};

/// Where a project's record lies while there is one.
Path unloaded_switch_file(const Path& folder);

/// Copies the base and what belongs with it into before-merge under the stamp, before a switch replaces them.
Result<> keep_base_before_switch(const Path& folder, const std::string& stamp);

/// Moves each file that the switch set aside back to its place, as long as that place is empty or holds the file that
/// the switch put there. A file that cannot go back stays in before-merge.
void put_back_set_aside(const Path& folder, const UnloadedSwitch& done);

/// Call it once the switched set and the records are written, and before Live is asked to load the set. `hellos` is
/// the count of Live's hellos so far.
Result<> note_unloaded_switch(Collab& collab, const HeldProject& held, const UnloadedSwitch& done,
                              std::uint64_t hellos);

/// Call it once Live has loaded the switched set, or when the switch has been undone.
void forget_unloaded_switch(Collab& collab, const HeldProject& held);

/// Call it whenever Live reports the set that it has open, which may be a switched set that it has loaded. The record
/// is brought up to date on a thread of its own, which waits for the project's lock.
void note_set_in_live(Collab& collab);

/// Brings the record up to date. Once Live has reported the switched set loaded, or the project's set is another file,
/// the record goes. Before that, a set
/// file that no longer is as the switch wrote it makes the copy go back to its base, state, drafts and files from
/// before the switch; the set file stays as it is. Answers whether Live has yet to load the switched set.
Result<bool> settle_switch_locked(Collab& collab, const HeldProject& held);

}  // namespace vendarilo::collab::drafts
