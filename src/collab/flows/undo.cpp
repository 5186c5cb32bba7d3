/*
 * Takes the project's lock, reads the newest snapshot, puts back the history and then the set, and
 * opens that set in Live.
 */
#include "collab/flows/undo.hpp"

#include "base/atomic_file.hpp"
#include "base/files.hpp"
#include "collab/flows/before_merge.hpp"
#include "collab/flows/local.hpp"
#include "collab/flows/open.hpp"
#include "collab/kept/kept.hpp"
#include "collab/store/folder.hpp"

namespace vendarilo::collab::flows {
namespace {

Result<> restore_set(App& app, const LocalCopy& earlier, const BeforeMerge& record) {
    // If the earlier set still lies under its own name, nothing has to be copied or kept.
    if (record.new_set && is_file(earlier.set())) return {};
    TRY(kept::keep(app, earlier.folder, earlier.set(), "go_back"));
    return copy_atomic(at(earlier.folder, record.set), earlier.set());
}

}  // namespace

Result<> undo_merge(Collab& collab, const std::string& project_id) {
    const auto folder = TRY(writable(collab, project_id)).folder;
    const auto held = TRY(collab.project_lock(project_id, folder));
    const auto snapshot = TRY(MergeSnapshot::latest(held));
    const LocalCopy earlier{folder, snapshot.record().state};

    // The claim to the head's work goes before the set that has it.
    TRY(snapshot.restore_history());
    TRY(restore_set(collab.app, earlier, snapshot.record()));
    // Marked only after both restores succeeded, so that a failure above leaves this merge for the
    // next call to find.
    snapshot.mark_undone();

    return open_written_set(collab, project_id, earlier.set());
}

}  // namespace vendarilo::collab::flows
