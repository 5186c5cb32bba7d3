#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "base/json_fields.hpp"
#include "base/path.hpp"
#include "base/result.hpp"
#include "collab/store/state.hpp"

// A set that the application wrote for Live to load, in the place of the one that Live has open, for as long as Live
// has not loaded it: a switch to another version, or a merge, in place or into a new file. Live then still holds the
// earlier set, and may save it over the written file at any moment, also while this application is not running. Such a
// save is the user's work on the copy's earlier base: taken for work on the new one, it would drop the new base's work
// at the next share. The record lies in the metadata folder, so that a restart forgets nothing. It is on disk before
// the state names the new base, and its writers hold the project's lock.
namespace vendarilo::collab {

/// What tells one set from another: the engine's fingerprint of its content, and the ids of Live's objects in it by
/// kind (tracks, returns, scenes).
struct SetMarks {
    std::optional<std::string> fp;
    Json uids;

    bool operator==(const SetMarks&) const = default;

    static auto json_fields() { return fields(field("fp", &SetMarks::fp), field("uids", &SetMarks::uids)); }
};

/// A file as it was at one moment.
struct FileMark {
    std::uint64_t size = 0;
    std::uint64_t modified_ns = 0;

    bool operator==(const FileMark&) const = default;

    static auto json_fields() {
        return fields(field("size", &FileMark::size), field("modifiedNs", &FileMark::modified_ns));
    }
};

/// The files that one switch set aside in before-merge, in the folder named by its stamp: by their paths in the
/// project, each with the sha256 of the file that it put in their place.
struct SetAside {
    std::string stamp;
    std::map<std::string, std::string> files;

    static auto json_fields() { return fields(field("stamp", &SetAside::stamp), field("files", &SetAside::files)); }
};

/// A switch on its way: from the base that the state names to a version of main.
struct SwitchingBase {
    std::string from;
    std::string to;
    std::int64_t number = 0;

    static auto json_fields() {
        return fields(field("from", &SwitchingBase::from), field("to", &SwitchingBase::to),
                      field("number", &SwitchingBase::number));
    }
};

struct UnloadedSet {
    /// Names what was kept in before-merge of the base and what belongs with it.
    std::string stamp;

    /// The copy's state before the first of the writes that Live has yet to load.
    State state;

    /// The file that Live is to load, relative to the project folder.
    std::string set;

    /// That file as the application left it.
    std::uint64_t set_size = 0;
    std::uint64_t set_modified_ns = 0;

    /// The first draft that descends from the new base, by its packed file; the later ones follow it in the queue.
    /// None for a copy that makes no drafts.
    std::optional<std::string> draft;

    /// What the switches among the writes set aside, each under its own stamp.
    std::vector<SetAside> set_aside;

    /// Where earlier versions of the application listed what the one switch set aside, under `stamp`.
    std::map<std::string, std::string> replaced;

    /// The undo records of the merges among the writes, relative to the project folder.
    std::vector<std::string> merges;

    /// The set that the application wrote last, and the one that Live held before the first write. Nothing in a record
    /// of an earlier version of the application.
    std::optional<SetMarks> written;
    std::optional<SetMarks> earlier;

    /// Until the state names the version. A record that still has it after a restart finishes the switch, since the
    /// set and the base may be the version's by then; what Live saves then tells whether it goes back.
    std::optional<SwitchingBase> switching;

    /// The save of Live's over the written set that told neither set for the one that Live holds. It is kept among the
    /// copies, and makes no draft.
    std::optional<FileMark> undecided;

    /// Live reported a load of the written set after it was written. Its saves tell which set it holds; one that tells
    /// neither is then taken for the written set's.
    bool load_seen = false;

    static auto json_fields() {
        return fields(field("stamp", &UnloadedSet::stamp), field("state", &UnloadedSet::state),
                      field("set", &UnloadedSet::set).or_default(), field("setSize", &UnloadedSet::set_size),
                      field("setModifiedNs", &UnloadedSet::set_modified_ns), field("draft", &UnloadedSet::draft),
                      field("setAside", &UnloadedSet::set_aside).or_default(),
                      field("replaced", &UnloadedSet::replaced).or_default(),
                      field("merges", &UnloadedSet::merges).or_default(), field("written", &UnloadedSet::written),
                      field("earlier", &UnloadedSet::earlier), field("switching", &UnloadedSet::switching),
                      field("undecided", &UnloadedSet::undecided),
                      field("loadSeen", &UnloadedSet::load_seen).or_default());
    }
};

/// Nothing while the project has none. One that cannot be read, or that names a file outside the project folder, is a
/// failure, and stays.
Result<std::optional<UnloadedSet>> read_unloaded_set(const Path& folder);

Result<> write_unloaded_set(const Path& folder, const UnloadedSet& record);

/// Whether none is left. A failure is logged, and the record stays.
bool remove_unloaded_set(const Path& folder);

/// A switch's downloads on their way, which set the project's own files aside as they go: the base that the state
/// named when they began, and each file of the version that they may set aside. On disk before the first file is set
/// aside, and gone once the switch is over. Until the record of the unloaded set lists what they set aside, or the
/// state names another base, nothing else knows where those files are.
struct SwitchDownloads {
    std::string from;
    SetAside set_aside;

    static auto json_fields() {
        return fields(field("from", &SwitchDownloads::from), field("setAside", &SwitchDownloads::set_aside));
    }
};

/// Nothing while no switch downloads. One that cannot be read, or that names a file outside the project folder, is a
/// failure, and stays.
Result<std::optional<SwitchDownloads>> read_switch_downloads(const Path& folder);

Result<> write_switch_downloads(const Path& folder, const SwitchDownloads& record);

/// A failure is logged: the record then names files that are the version's, which nothing puts back while the state
/// names another base or the record of the unloaded set lists them.
void remove_switch_downloads(const Path& folder);

}  // namespace vendarilo::collab
