/*
 * Brings a project's head version into the local copy while the project's lock is held. A
 * read-only copy is simply replaced. For a writable one, a merge folder is filled with the base,
 * local and head sets and a plan; then either the head is applied as it is, when the local set
 * equals the base, or the engine merges the three. A merge that needs choices leaves its folder in
 * place, so that the same merge step can run again with answers.
 */
#include "collab/flows/get_changes.hpp"

#include "base/digest.hpp"
#include "base/files.hpp"
#include "base/json_file.hpp"
#include "base/scope_exit.hpp"
#include "base/variant.hpp"
#include "collab/carried/carried.hpp"
#include "collab/drafts/uploading.hpp"
#include "collab/events/page_events.hpp"
#include "collab/flows/apply.hpp"
#include "collab/flows/fetch.hpp"
#include "collab/flows/local.hpp"
#include "collab/flows/open.hpp"
#include "collab/flows/place_set.hpp"
#include "collab/flows/requests.hpp"
#include "collab/kept/kept.hpp"
#include "collab/store/folder.hpp"
#include "collab/store/stamps.hpp"

namespace vendarilo::collab::flows {
namespace {

/// The local side of a merge.
struct Mine {
    std::string id;
    Path set;
    // Empty when no fingerprint is recorded for this set; it is then taken from the copy in the
    // merge folder.
    std::optional<std::string> known_fp;
};

Mine local_side(const LocalCopy& copy) {
    const auto& state = copy.state;
    // Without a draft of its own, the local side descends from the base version, so that id stands
    // for it when the merge base is looked up.
    const auto id = state.last_draft_id.value_or(state.base_version_id);
    if (state.last_draft_packed) {
        const auto packed = at(copy.folder, *state.last_draft_packed);
        // The packed draft is preferred because its id and recorded fingerprint belong to it. If
        // the file is gone, the working set takes its place, and the draft's fingerprint must not
        // be passed on with it.
        if (is_file(packed)) return {id, packed, state.last_draft_fp};
    }
    return {id, copy.set(), std::nullopt};
}

/// Local files that differ from the head's are set aside, not overwritten.
Result<> fetch_head_files(App& app, const LocalCopy& copy, const api::Download& head_links,
                          const std::set<std::string>& spared = {}) {
    // The stamp gives each run its own folder, so files set aside by an earlier run are not mixed
    // with these.
    const auto aside = before_merge_dir(copy.folder) / fmt::format("{}-files", new_stamp(app));
    return fetch_files(app, copy.state.project_id, copy.folder, head_links.files, aside, spared);
}

/// Fills the merge folder, or leaves none.
Result<Plan> prepare(Collab& collab, const Api& api, const LocalCopy& copy, const api::Head& head,
                     const MergeFolder& merge) {
    const auto& project_id = copy.state.project_id;
    const auto mine = local_side(copy);
    // Asked before the folder is created, so a failure here leaves nothing to remove.
    const auto base_id = TRY(merge_base(api, project_id, mine.id, head.id));
    TRY(merge.create());
    // Each early return below removes the merge folder. Project files that were already fetched
    // are not undone by this.
    ScopeExit abandon([&] { merge.remove(); });

    const auto base_links = TRY(fetch_version_set(api, project_id, base_id, merge.base_set()));
    const auto links = TRY(download_links(api, project_id, head.id));
    // Where the head has left a file as it was, a local one that differs is the user's own work.
    TRY(fetch_head_files(collab.app, copy, links, unchanged_paths(base_links, links)));
    TRY(fetch_head(api, project_id, head.id, links, merge));
    TRY(copy_atomic(mine.set, merge.mine_set()));
    auto mine_fp = mine.known_fp;
    // Taken from the copy, not from the working set: a save by Live after the copying then cannot
    // make the fingerprint and the merged set disagree.
    if (!mine_fp) mine_fp = TRY(collab.engine.fingerprint(merge.mine_set())).set_fp;

    Plan plan{.kind = std::string(Plan::for_changes),
              .base_id = base_id,
              .head_id = head.id,
              .head_number = head.number,
              .their_name = head.author.name,
              .state_base = copy.state.base_version_id,
              .mine_id = mine.id,
              .mine_fp = mine_fp};
    // The plan is written last, so a folder with a plan also has its three sets. Only then is the
    // removal called off.
    TRY(write_json(merge.plan_file(), plan));
    abandon.dismiss();
    return plan;
}

Result<MergeAnswer> merge_with(Collab& collab, const Api& api, const HeldState& state, const api::Head& head) {
    const auto& held = state.held();
    const MergeFolder merge{held, random_id()};
    const auto plan = TRY(prepare(collab, api, state.copy(), head, merge));
    const auto base_fp = TRY(collab.engine.fingerprint(merge.base_set())).set_fp;
    // Equal fingerprints mean that the local side changed nothing since the base. If the base is
    // version 4 and the head is 6, version 6 is then applied directly, and the engine's merge is
    // not run.
    if (plan.mine_fp != base_fp) return run_get_changes_merge(collab, merge, api, plan);

    const auto line = fmt::format("Your copy had no changes of its own, so it now matches version {}.", head.number);
    return apply(collab, merge, api, plan, MergeFolder::NewSet::Head, {line});
}

Result<Changed> replace_with(Collab& collab, const Api& api, const LocalCopy& copy, const api::Head& head) {
    const auto links = TRY(download_links(api, copy.state.project_id, head.id));
    // No paths are spared here: a read-only copy has no work to merge, so each local file that
    // differs from the head's is moved aside.
    TRY(fetch_head_files(collab.app, copy, links));
    TRY(fetch_set(collab.app, links, base_set_file(copy.folder)));
    // Live may save the set at any moment, also after it was kept: such a save is not written over.
    const auto checked = transfer::file_stamp(copy.set());
    TRY(kept::keep(collab.app, copy.folder, copy.set(), "refresh"));
    carried::clear(copy.folder);

    auto refreshed = copy;
    auto placed = TRY(place_set(collab.app, copy, base_set_file(copy.folder), head.number, checked));
    // An empty result means that the set no longer matched the stamp. The function stops before
    // the state is saved, so the copy still counts as being on its old version.
    if (!placed) return fail(std::string(set_changed_meanwhile));
    refreshed.state = *std::move(placed);
    // The placed state becomes the new starting point, and the base is set to the head. Without
    // this, the next call would find the head differing from the base and replace the set again.
    refreshed.state.base_version_id = head.id;
    refreshed.state.base_number = head.number;
    TRY(save_state(copy.folder, refreshed.state));
    TRY(open_written_set(collab, copy.state.project_id, refreshed.set()));
    return changed_answer(refreshed.state, {});
}

}  // namespace

Result<ChangesAnswer> get_changes(Collab& collab, const std::string& project_id) {
    auto copy = TRY(existing_copy(collab, project_id));
    const bool read_only = copy.state.listens_only();
    const auto api = TRY(Api::from_sign_in(collab.app));
    const auto held = TRY(collab.project_lock(project_id, copy.folder));

    // Runs before the state is read, so that what it changes there is included in the comparison
    // with the head.
    if (!read_only) TRY(drafts::catch_up_locked(collab, held, api));
    const auto state = TRY(held.state());
    // The copy was looked up before the lock was held, so its state may be out of date by now.
    copy.state = *state;
    const auto head = TRY(status(api, project_id)).head;
    // A project without a head, or whose head is already the local base, needs no work, and no
    // merge folder is made.
    if (!head || head->id == copy.state.base_version_id) return UpToDate{};
    if (read_only) return replace_with(collab, api, copy, *head);
    return widened<ChangesAnswer>(TRY(merge_with(collab, api, state, *head)));
}

Result<MergeAnswer> run_get_changes_merge(Collab& collab, const MergeFolder& merge, const Api& api, const Plan& plan,
                                          MergeFolder::Answers answers) {
    events::emit_progress(collab.app, merge.held.project_id(), "merging");
    const engine::Sides sides{.base = merge.base_set(), .mine = merge.mine_set(), .theirs = merge.head_set()};
    const auto answer =
        TRY(collab.engine.merge(sides, merge.merged_set(), plan.their_name, merge.answers_file(answers)));

    if (const auto* const merged = answer.as<engine::Merge::Merged>()) {
        return apply(collab, merge, api, plan, MergeFolder::NewSet::Merged, merged->lines);
    }
    // The folder is kept here, since its sets and plan are needed once the conflicts are answered.
    if (const auto* const question = answer.as<engine::Merge::NeedsChoice>()) return conflicts_answer(merge, *question);
    merge.remove();
    return fail(merge_failed(answer));
}

}  // namespace vendarilo::collab::flows
