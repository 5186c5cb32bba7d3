#include "collab/flows/apply.hpp"

#include "base/atomic_file.hpp"
#include "base/scope_exit.hpp"
#include "collab/carried/carried.hpp"
#include "collab/drafts/awaiting_load.hpp"
#include "collab/drafts/held_set.hpp"
#include "collab/drafts/making.hpp"
#include "collab/drafts/set_notes.hpp"
#include "collab/drafts/uploading.hpp"
#include "collab/events/page_events.hpp"
#include "collab/flows/before_merge.hpp"
#include "collab/flows/open.hpp"
#include "collab/flows/place_set.hpp"
#include "collab/store/folder.hpp"
#include "collab/store/paths.hpp"

namespace vendarilo::collab::flows {
namespace {

/// The steps of putting one merge's result into the copy.
struct Installation {
    Collab& collab;
    const MergeFolder& merge;
    const Plan& plan;

    /// As it is before the merge.
    const HeldState& before;
    const HeldProject& held = before.held();
    LocalCopy copy = before.copy();

    /// What the copy's set file looks like as long as nobody but this installation has written it.
    std::optional<transfer::FileStamp> set_stamp = transfer::file_stamp(copy.set());

    /// The set as Live holds it, while Live is to load the merged one.
    std::optional<SetMarks> earlier;

    Result<MergeSnapshot> snapshot_if_unchanged();

    /// Gives the copy as it will be once its state is saved.
    Result<LocalCopy> write_new_set(MergeSnapshot& snapshot, const Path& new_set);

    /// Ends with the point of no return, the state's write. Gives the draft that is still to be queued.
    Result<drafts::Item> adopt_head(const LocalCopy& merged, const MergeSnapshot& snapshot) const;

    /// Live, which holds the set from before, has yet to load the merged one.
    Result<> note_unloaded(const LocalCopy& merged, const MergeSnapshot& snapshot, const drafts::Item& draft) const;

    Result<> queue_merge_draft(const LocalCopy& merged, const drafts::Item& draft) const;

    Result<std::string> fingerprint_of_set() const;
    Result<drafts::Item> pack_merge_draft(const LocalCopy& merged) const;

    /// Live does not wait for the project's lock, and can save at any moment.
    Result<> not_saved_meanwhile() const;
    Failure<std::string> set_changed() const;
};

Result<MergeSnapshot> Installation::snapshot_if_unchanged() {
    if (plan.state_base != copy.state.base_version_id) {
        return fail("This copy changed since Vendarilo compared it. Get changes again.");
    }
    if (plan.mine_fp != TRY(fingerprint_of_set())) return set_changed();
    if (collab.live.has_open(copy.set()) || TRY(read_unloaded_set(copy.folder))) {
        earlier = TRY(drafts::marks_of(collab, copy.set()));
    }

    auto snapshot = TRY(MergeSnapshot::take(collab.app, before, merge.id));
    TRY(not_saved_meanwhile());
    return snapshot;
}

Result<LocalCopy> Installation::write_new_set(MergeSnapshot& snapshot, const Path& new_set) {
    auto merged = copy;
    auto placed = TRY(place_set(collab.app, copy, new_set, plan.head_number, set_stamp));
    if (!placed) return set_changed();
    merged.state = *std::move(placed);
    collab.live.note_own_write(merged.set());
    const bool renamed = merged.state.set_name != copy.state.set_name;
    if (!renamed) set_stamp = transfer::file_stamp(copy.set());
    TRY(snapshot.save(renamed ? std::optional(merged.state.set_name) : std::nullopt));

    merged.state.base_version_id = plan.head_id;
    merged.state.base_number = plan.head_number;
    return merged;
}

Result<drafts::Item> Installation::adopt_head(const LocalCopy& merged, const MergeSnapshot& snapshot) const {
    ScopeExit keep_old_base([&] { std::ignore = snapshot.restore_base(); });
    TRY(copy_atomic(merge.head_set(), base_set_file(copy.folder)));
    TRY(copy_atomic(merge.head_manifest(), base_manifest_file(copy.folder)));
    auto draft = TRY(pack_merge_draft(merged));
    TRY(not_saved_meanwhile());
    // On disk before the state names the head, since Live may save the set that it holds at any moment after.
    TRY(note_unloaded(merged, snapshot, draft));

    // Should the merge's draft never reach the queue, the next one then descends from the head, as its set does.
    auto state = merged.state;
    state.forget_last_draft();
    TRY(held.save_state(state));
    keep_old_base.dismiss();
    return draft;
}

Result<> Installation::note_unloaded(const LocalCopy& merged, const MergeSnapshot& snapshot,
                                     const drafts::Item& draft) const {
    if (!earlier) return {};
    const bool in_place = same_path(merged.set(), copy.set());
    // Nobody but Live writes the set that it holds, and a new file nobody at all.
    const auto written = in_place ? set_stamp : transfer::file_stamp(merged.set());
    if (!written) return set_changed();

    UnloadedSet done{.stamp = snapshot.stamp(),
                     .state = copy.state,
                     .set = merged.state.set_name,
                     .draft = draft.packed,
                     .merges = {snapshot.record_in_project()},
                     .written = TRY(drafts::marks_of(collab, merged.set())),
                     .earlier = earlier};
    return drafts::note_unloaded_set(collab, held, std::move(done), written, collab.live.heard());
}

Result<> Installation::queue_merge_draft(const LocalCopy& merged, const drafts::Item& draft) const {
    TRY(drafts::enqueue(held, draft));

    auto state = merged.state;
    state.last_draft_fp = draft.fp;
    state.last_draft_packed = draft.packed;
    state.last_draft_manifest = draft.manifest;
    // The upload records the same, so nothing depends on this write.
    std::ignore = held.save_state(state);
    return {};
}

Result<std::string> Installation::fingerprint_of_set() const {
    if (const auto known = drafts::known_fp(copy.folder, copy.set())) return *known;
    return TRY(collab.engine.fingerprint(copy.set())).set_fp;
}

Result<drafts::Item> Installation::pack_merge_draft(const LocalCopy& merged) const {
    events::emit_progress(collab.app, held.project_id(), "saving");
    auto draft = TRY(drafts::pack_draft(collab, held.file(merged.state.set_name), std::nullopt)).value();
    draft.parent_id = plan.mine_id;
    draft.second_parent_id = plan.head_id;
    draft.merge_id = merge.id;
    return draft;
}

Result<> Installation::not_saved_meanwhile() const {
    if (transfer::file_stamp(copy.set()) != set_stamp) return set_changed();
    return {};
}

Failure<std::string> Installation::set_changed() const {
    merge.remove();
    return fail(std::string(set_changed_meanwhile));
}

}  // namespace

Result<Changed> apply(Collab& collab, const MergeFolder& merge, const Api& api, const Plan& plan,
                      MergeFolder::NewSet new_set, const std::vector<std::string>& lines) {
    const auto& held = merge.held;
    const auto& folder = held.folder();
    const auto state = TRY(held.state());
    Installation installation{collab, merge, plan, state};
    auto snapshot = TRY(installation.snapshot_if_unchanged());
    const auto merged = TRY(installation.write_new_set(snapshot, merge.new_set(new_set)));
    const auto draft = TRY(installation.adopt_head(merged, snapshot));

    // Whatever fails from here on, Live has to get the new set: a save of the old one would drop the head's work.
    carried::clear(folder);
    const auto queued = installation.queue_merge_draft(merged, draft);
    merge.remove();
    events::emit_progress(collab.app, held.project_id(), "opening");
    const auto opened = open_set(collab, held.project_id(), merged.set());
    if (!drafts::flush_locked(held, api)) collab.worker.kick();

    TRY(opened);
    TRY(queued);
    return changed_answer(merged.state, lines);
}

Changed changed_answer(const State& state, const std::vector<std::string>& lines) {
    return {.lines = lines, .number = state.base_number, .set_name = state.set_name};
}

}  // namespace vendarilo::collab::flows
