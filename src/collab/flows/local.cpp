/*
 * Finds a project's copy through the registry and offers it in stricter steps: perhaps there,
 * surely there, and allowed to change the project. It also gathers what the page shows about the
 * copy from its state, its draft queue and its folder. Since no lock is held, a flow running at
 * the same time can change the copy after it was read.
 */
#include "collab/flows/local.hpp"

#include "base/files.hpp"
#include "collab/carried/carried.hpp"
#include "collab/drafts/queue.hpp"
#include "collab/drafts/set_notes.hpp"
#include "collab/store/registry.hpp"

namespace vendarilo::collab::flows {
namespace {

std::optional<std::string> last_backup(const Path& folder) {
    // The modification time of the last pack's file serves as the backup time, so anything that
    // rewrites or touches that file also changes what the page shows.
    const auto last_pack = file_info(drafts::last_pack_file(folder));
    if (!last_pack) return std::nullopt;
    return iso(last_pack->modified);
}

/// The plug-ins of which the project has newer data than the local set.
std::vector<NewerPlugin> newer_plugins(const Path& folder) {
    std::vector<NewerPlugin> plugins;
    for (const auto& item : carried::stale(folder)) plugins.push_back({member(item, "device"), member(item, "track")});
    return plugins;
}

}  // namespace

std::optional<LocalCopy> local(Collab& collab, const std::string& project_id) { return find(collab.app, project_id); }

Result<LocalCopy> existing_copy(Collab& collab, const std::string& project_id) {
    auto copy = local(collab, project_id);
    if (!copy) return fail("Open this project on this computer first.");
    return std::move(*copy);
}

Result<LocalCopy> writable(Collab& collab, const std::string& project_id) {
    auto copy = TRY(existing_copy(collab, project_id));
    if (copy.state.listens_only()) return fail("This is a read-only copy. Listeners cannot change the project.");
    return copy;
}

std::optional<LocalInfo> local_info(Collab& collab, const std::string& project_id) {
    const auto copy = local(collab, project_id);
    if (!copy) return std::nullopt;

    // Loaded once, so that `stopped` and `waiting` describe the same moment of the queue.
    const auto queue = drafts::load_queue(copy->folder);
    return LocalInfo{.folder = path_text(copy->folder),
                     .last_backup = last_backup(copy->folder),
                     .newer = newer_plugins(copy->folder),
                     .state = {copy->state},
                     .stopped = queue.stopped,
                     .waiting = queue.items.size()};
}

}  // namespace vendarilo::collab::flows
