#pragma once

#include <optional>
#include <string>

#include "collab/state/project_locks.hpp"
#include "collab/store/state.hpp"
#include "host/app.hpp"

// The snapshots from which a merge is undone. Their files share a stamp, and the set's is also a kept copy.
namespace vendarilo::collab::flows {

struct BeforeMerge {
    State state;
    std::string merge_id;

    // The snapshot's files, relative to the project folder.
    std::string set;
    std::string base;
    std::string base_manifest;

    /// The name that the merge gave the new set; nothing when it wrote over the old one.
    std::optional<std::string> new_set;

    static auto json_fields() {
        return fields(field("state", &BeforeMerge::state), field("mergeId", &BeforeMerge::merge_id),
                      field("set", &BeforeMerge::set), field("base", &BeforeMerge::base),
                      field("baseManifest", &BeforeMerge::base_manifest), field("newSet", &BeforeMerge::new_set));
    }
};

/// One of the held project's snapshots. It lives no longer than the lock.
class MergeSnapshot {
public:
    /// Copies all that a merge replaces, with the copy in this state. There is nothing to undo until `save` has been
    /// called.
    static Result<MergeSnapshot> take(App& app, const HeldState& state, const std::string& merge_id);

    /// The newest one that has not been undone.
    static Result<MergeSnapshot> latest(const HeldProject& held);
    static Result<MergeSnapshot> latest(const HeldProject&& held) = delete;

    const BeforeMerge& record() const { return record_; }

    /// Names all of the snapshot's files.
    std::string stamp() const { return record_file_.stem().native(); }

    /// The record's file, relative to the project folder.
    std::string record_in_project() const;

    Result<> save(std::optional<std::string> new_set);

    /// Puts back the base's set and manifest.
    Result<> restore_base() const;

    /// Takes back all that says "this copy has the head's work": the merge's queued drafts, the base, the state and
    /// the list of carried plug-in data. The set is left as it is.
    Result<> restore_history() const;

    /// A failure is ignored: undoing the same merge again does no harm.
    void mark_undone() const;

private:
    MergeSnapshot(const HeldProject& held, Path record_file, BeforeMerge record);

    Result<> restore_carried() const;
    Path carried_copy() const;
    const Path& folder() const { return held_.folder(); }

    const HeldProject& held_;
    Path record_file_;
    BeforeMerge record_;
};

}  // namespace vendarilo::collab::flows
