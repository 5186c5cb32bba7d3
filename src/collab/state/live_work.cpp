/*
 * Keeps a small JSON record of a project's live session in its folder, written at a save and read
 * back later.
 */
#include "collab/state/live_work.hpp"

#include "base/json_file.hpp"
#include "collab/store/folder.hpp"

namespace vendarilo::collab {
namespace {

// Hands back a copy, so `ACTIVE` is free again before the file is written.
std::optional<LiveWork> work_in_progress(Collab& collab, const std::string& project_id, const std::string& fp) {
    const auto active = collab.ACTIVE.lock();
    if (!*active || (*active)->project_id != project_id || !(*active)->view.is_live()) return std::nullopt;
    return LiveWork{
        .fp = fp, .since = (*active)->since, .ended = std::nullopt, .alone = alone_in_session((*active)->view)};
}

}  // namespace

Path live_work_file(const Path& folder) { return meta_dir(folder) / "live-work.json"; }

std::optional<LiveWork> live_work(const Path& folder) {
    return read_json_or_default<std::optional<LiveWork>>(live_work_file(folder));
}

void note_live_save(Collab& collab, const Path& folder, const std::string& project_id, const std::string& fingerprint) {
    // Held from the look at the session to the end of the write, so a change made under the same
    // lock cannot fall between them.
    const std::scoped_lock turn(collab.SESSION_TURN);
    if (const auto work = work_in_progress(collab, project_id, fingerprint)) {
        // A failed write is not reported to the caller.
        std::ignore = write_json(live_work_file(folder), *work);
    }
}

}  // namespace vendarilo::collab
