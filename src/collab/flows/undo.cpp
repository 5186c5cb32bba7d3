#include "collab/flows/undo.hpp"

#include "base/atomic_file.hpp"
#include "base/files.hpp"
#include "collab/drafts/queue.hpp"
#include "collab/flows/before_merge.hpp"
#include "collab/flows/local.hpp"
#include "collab/flows/open.hpp"
#include "collab/store/folder.hpp"
#include "collab/store/kept.hpp"

namespace vendarilo::collab::flows {
namespace {

Result<> withdraw_merge_drafts(const HeldProject& held, const Path& folder, const std::string& merge_id) {
    auto queue = TRY(drafts::load_queue_to_change(folder));
    if (std::erase_if(queue.items, [&](const drafts::Item& item) { return item.merge_id == merge_id; }) == 0) return {};

    // If the undoing stops half way, the state must not name a draft that nobody will upload.
    auto state = TRY(load_state(folder));
    state.forget_last_draft();
    TRY(save_state(folder, state));
    return drafts::save_queue(held, folder, queue);
}

Result<> restore_set(App& app, const LocalCopy& earlier, const BeforeMerge& record) {
    if (record.new_set && files::is_file(earlier.set())) return {};
    TRY(kept::keep(app, earlier.folder, earlier.set(), "go_back"));
    return copy_atomic(at(earlier.folder, record.set), earlier.set());
}

}  // namespace

Result<Json> undo_merge(Collab& collab, const std::string& project_id) {
    const auto folder = TRY(writable(collab, project_id)).folder;
    const auto held = collab.project_lock(project_id);
    const auto snapshot = TRY(MergeSnapshot::latest(folder));
    const LocalCopy earlier{folder, snapshot.record().state};

    // All that says "this copy has the head's work" goes before the set that has it.
    TRY(withdraw_merge_drafts(held, folder, snapshot.record().merge_id));
    TRY(snapshot.restore_base());
    TRY(save_state(folder, earlier.state));
    TRY(snapshot.restore_carried());
    TRY(restore_set(collab.app, earlier, snapshot.record()));
    snapshot.mark_undone();

    TRY(open_written_set(collab, project_id, earlier.set()));
    return Json::object();
}

}  // namespace vendarilo::collab::flows
