/*
 * Remembers merges written over a set that Live has open, and takes them back when Live saves over
 * them. `note_merge_in_place` fills one shared record, which covers a single set and a single
 * value of `hellos`; `take_back_overwritten_merges` compares a reported save with it.
 */
#include "collab/flows/overwritten_merge.hpp"

#include "base/log.hpp"
#include "collab/flows/before_merge.hpp"
#include "collab/store/paths.hpp"

namespace vendarilo::collab::flows {
namespace {

/// Newest first.
std::vector<std::string> merges_overwritten_by(const Collab& collab, const live_link::Event::Saved& save) {
    const auto merges = collab.unloaded_merges.copy();
    if (merges.hellos != save.hellos || !same_path(merges.set, save.path)) return {};
    // The report of a save from before the merge can come late.
    if (transfer::stamp_of(save.path) == merges.written) return {};
    // Ids are noted oldest first, so m1, m2 come out as m2, m1.
    return {merges.merge_ids.rbegin(), merges.merge_ids.rend()};
}

}  // namespace

void note_merge_in_place(Collab& collab, const Path& set, const std::string& merge_id) {
    if (!collab.live.has_open(set)) return;
    const auto hellos = collab.live.hellos();

    const auto merges = collab.unloaded_merges.lock();
    // A record for another set or `hellos` is dropped; otherwise the merges add up, and the stamp
    // becomes that of the latest.
    if (merges->hellos != hellos || !same_path(merges->set, set)) *merges = {.set = set, .hellos = hellos};
    merges->merge_ids.push_back(merge_id);
    merges->written = transfer::stamp_of(set);
}

void take_back_overwritten_merges(Collab& collab, const live_link::Event::Saved& save) {
    const auto merge_ids = merges_overwritten_by(collab, save);
    const auto copy = merge_ids.empty() ? std::nullopt : find_project_for_set(save.path);
    if (!copy) return;

    const auto held = collab.project_lock(copy->state.project_id, copy->folder);
    if (!held) return;
    // One that failed before its record was written, or has been undone since, is passed over.
    for (const auto& merge_id : merge_ids) {
        // Read afresh in each round, since undoing one merge can change which is the latest. If m2
        // left no record, the latest is m1: m2 is skipped and m1 matches next.
        const auto snapshot = MergeSnapshot::latest(*held);
        if (!snapshot || snapshot->record().merge_id != merge_id) continue;
        // A failure ends the loop, so that older merges are not taken back beneath one that still
        // stands.
        if (const auto restored = snapshot->restore_history(); !restored) {
            log_line("[collab] could not take back a merge that Live saved over: {}", restored.error());
            return;
        }
        snapshot->mark_undone();
    }
}

}  // namespace vendarilo::collab::flows
