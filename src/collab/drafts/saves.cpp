/*
 * Takes a reported save from Live to a queued draft. The save must be of a registered, writable
 * copy's own set; another set in the same project only brings a warning. The reported ids are
 * noted at once, then the thread waits out the quiet time without holding the project's lock. Only
 * the latest save goes on to take the lock, make the draft and wake the worker.
 */
#include "collab/drafts/saves.hpp"

#include "collab/drafts/awaiting_load.hpp"
#include "collab/drafts/making.hpp"
#include "collab/drafts/set_notes.hpp"
#include "collab/events/page_events.hpp"
#include "collab/state/live_work.hpp"
#include "collab/store/folder.hpp"
#include "collab/store/paths.hpp"
#include "collab/store/registry.hpp"

namespace vendarilo::collab::drafts {
namespace {

std::optional<LocalCopy> writable_copy_holding(App& app, const Path& set) {
    auto copy = find_project_for_set(set);
    if (!copy || copy->state.listens_only() || !is_registered(app, *copy)) return std::nullopt;
    return copy;
}

void warn_of_other_set(App& app, const State& state, const Path& set) {
    events::emit_error(app, state.project_id, "other_set",
                       fmt::format("Vendarilo keeps track of {} in this project. Changes saved in {} are not shared.",
                                   state.set_name, path_text(set.filename())));
}

void remember_ids(Collab& collab, const Path& folder, const Path& set, const Json& uids) {
    // The stamp is read before the quiet time begins, to tie the ids to the file as this save left
    // it. After a later save the stamp differs, and these ids no longer count.
    const std::scoped_lock turn(collab.LIVE_IDS_LOCK);
    if (const auto set_stamp = transfer::file_stamp(set)) note_live_ids(folder, *set_stamp, uids);
}

// With saves at 0 s and 1 s, the first wakes at 2 s, finds a newer count and gives up; the second
// wakes at 3 s and goes on. A sleep that answers false ends the attempt too.
bool stays_the_latest_save(Collab& collab, const Path& set) {
    const auto key = path_key(set);
    const auto count = collab.note_save(key);
    return collab.app.clock.sleep_for(quiet_time) && collab.is_latest_save(key, count);
}

void keep_as_draft(Collab& collab, const Path& folder, const std::string& project_id, const Path& set) {
    // A folder that went to another project meanwhile holds none of this project's saves.
    const auto held = collab.project_lock(project_id, folder);
    if (!held) return;
    const auto settled = settle_unloaded_set_locked(collab, *held);
    if (!settled) {
        events::emit_error(collab.app, project_id, "draft_failed",
                           fmt::format("Could not keep this save as a draft. {}", settled.error()));
        return;
    }
    if (*settled == WrittenSet::Undecided) return;
    // Read anew under the lock and after the settling, since the state that `on_saved` found is
    // older than the quiet time and may be out of date.
    const auto state = held->state();
    if (!state) return;

    const auto queued = make_draft_locked(collab, *state, Progress::Silent);
    if (!queued) {
        events::emit_error(collab.app, project_id, "draft_failed",
                           fmt::format("Could not keep this save as a draft. {}", queued.error()));
    } else if (*queued) {
        collab.worker.kick();
    }
    // Reached also when no draft was queued or making one failed. `known_fp` answers only if the
    // last pack noted was of this set as the file is now.
    if (const auto fp = known_fp(folder, set)) note_live_save(collab, folder, project_id, *fp);
}

}  // namespace

void on_saved(Collab& collab, const Path& set, const std::optional<Json>& uids) {
    const auto copy = writable_copy_holding(collab.app, set);
    if (!copy) return;
    if (!same_path(at(copy->folder, copy->state.set_name), set)) {
        warn_of_other_set(collab.app, copy->state, set);
        return;
    }

    if (uids) remember_ids(collab, copy->folder, set, *uids);
    if (stays_the_latest_save(collab, set)) keep_as_draft(collab, copy->folder, copy->state.project_id, set);
}

}  // namespace vendarilo::collab::drafts
