#include "collab/flows/apply.hpp"

#include "base/atomic_file.hpp"
#include "base/scope_exit.hpp"
#include "collab/drafts/making.hpp"
#include "collab/drafts/set_notes.hpp"
#include "collab/drafts/uploading.hpp"
#include "collab/flows/before_merge.hpp"
#include "collab/flows/open.hpp"
#include "collab/flows/place_set.hpp"
#include "collab/store/carried.hpp"
#include "collab/store/events.hpp"
#include "collab/store/folder.hpp"

namespace vendarilo::collab::flows {
namespace {

Result<std::string> fingerprint_of_set(Collab& collab, const LocalCopy& copy) {
    if (const auto known = drafts::known_fp(copy.folder, copy.set())) return *known;
    return TRY(collab.engine.fingerprint(copy.set())).set_fp;
}

Failure<std::string> set_changed(const MergeFolder& merge) {
    merge.remove();
    return fail("Your set changed while Vendarilo was getting changes. Get changes again.");
}

Result<MergeSnapshot> snapshot_if_unchanged(Collab& collab, const LocalCopy& copy, const MergeFolder& merge,
                                            const Plan& plan) {
    if (plan.state_base != copy.state.base_version_id) {
        return fail("This copy changed since Vendarilo compared it. Get changes again.");
    }
    const auto stamp = transfer::stamp_of(copy.set());
    if (plan.mine_fp != TRY(fingerprint_of_set(collab, copy))) return set_changed(merge);

    auto snapshot = TRY(MergeSnapshot::take(collab.app, copy, merge.id));
    // Live does not wait for the project's lock, and may have saved meanwhile.
    if (transfer::stamp_of(copy.set()) != stamp) return set_changed(merge);
    return snapshot;
}

/// Gives the copy as it will be once its state is saved.
Result<LocalCopy> write_new_set(Collab& collab, const LocalCopy& copy, MergeSnapshot& snapshot, const Path& new_set,
                                const Plan& plan) {
    LocalCopy merged{copy.folder, TRY(place_set(collab.app, copy, new_set, plan.head_number))};
    collab.live.note_own_write(merged.set());
    const bool renamed = merged.state.set_name != copy.state.set_name;
    TRY(snapshot.save(renamed ? std::optional(merged.state.set_name) : std::nullopt));

    merged.state.base_version_id = plan.head_id;
    merged.state.base_number = plan.head_number;
    return merged;
}

Result<drafts::Item> pack_merge_draft(Collab& collab, const HeldProject& held, const LocalCopy& merged,
                                      const MergeFolder& merge, const Plan& plan) {
    util::emit_progress(collab.app, merged.state.project_id, "saving");
    auto draft = TRY(drafts::pack_draft(collab, held, merged.folder, merged.set(), std::nullopt)).value();
    draft.parent_id = plan.mine_id;
    draft.second_parent_id = plan.head_id;
    draft.merge_id = merge.id;
    return draft;
}

/// The point of no return is the state's write, which comes last. It names no draft yet: should the merge's draft
/// never reach the queue, the next one descends from the head, whose work the set holds.
Result<drafts::Item> adopt_head(Collab& collab, const HeldProject& held, const LocalCopy& merged,
                                const MergeSnapshot& snapshot, const MergeFolder& merge, const Plan& plan) {
    ScopeExit keep_old_base([&] { std::ignore = snapshot.restore_base(); });
    TRY(copy_atomic(merge.head_set(), base_set_file(merged.folder)));
    TRY(copy_atomic(merge.head_manifest(), base_manifest_file(merged.folder)));
    auto draft = TRY(pack_merge_draft(collab, held, merged, merge, plan));

    auto state = merged.state;
    state.forget_last_draft();
    TRY(save_state(merged.folder, state));
    keep_old_base.dismiss();
    return draft;
}

Result<> queue_merge_draft(const HeldProject& held, const LocalCopy& merged, const drafts::Item& draft) {
    TRY(drafts::enqueue(held, merged.folder, draft));

    auto state = merged.state;
    state.last_draft_fp = draft.fp;
    state.last_draft_packed = draft.packed;
    state.last_draft_manifest = draft.manifest;
    // The upload records the same, so nothing depends on this write.
    std::ignore = save_state(merged.folder, state);
    return {};
}

}  // namespace

Result<Json> apply(Collab& collab, const HeldProject& held, const Api& api, const MergeFolder& merge, const Plan& plan,
                   const Path& new_set, const std::vector<std::string>& lines) {
    const LocalCopy copy{merge.project_folder, TRY(load_state(merge.project_folder))};
    auto snapshot = TRY(snapshot_if_unchanged(collab, copy, merge, plan));
    const auto merged = TRY(write_new_set(collab, copy, snapshot, new_set, plan));
    const auto draft = TRY(adopt_head(collab, held, merged, snapshot, merge, plan));

    // Whatever fails from here on, Live has to get the new set: a save of the old one would drop the head's work.
    carried::clear(merged.folder);
    const auto queued = queue_merge_draft(held, merged, draft);
    merge.remove();
    util::emit_progress(collab.app, merged.state.project_id, "opening");
    const auto opened = open_set(collab, merged.state.project_id, merged.set());
    if (!drafts::flush_locked(held, api, merged.folder)) collab.worker.kick();

    TRY(opened);
    TRY(queued);
    return changed_answer(merged.state, lines);
}

Json changed_answer(const State& state, const std::vector<std::string>& lines) {
    return {{"lines", lines}, {"number", state.base_number}, {"setName", state.set_name}};
}

}  // namespace vendarilo::collab::flows
