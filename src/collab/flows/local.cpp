#include "collab/flows/local.hpp"

#include "base/files.hpp"
#include "collab/drafts/queue.hpp"
#include "collab/drafts/set_notes.hpp"
#include "collab/store/carried.hpp"
#include "collab/store/registry.hpp"

namespace vendarilo::collab::flows {
namespace {

Json last_backup(const Path& folder) {
    const auto last_pack = files::info(drafts::last_pack_file(folder));
    return last_pack ? Json(iso(last_pack->modified)) : Json();
}

/// The plug-ins of which the project has newer data than the local set.
Json newer_plugins(const Path& folder) {
    auto plugins = Json::array();
    for (const auto& item : carried::stale(folder)) {
        plugins.push_back({{"device", member(item, "device")}, {"track", member(item, "track")}});
    }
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

Json local_info(Collab& collab, const std::string& project_id) {
    const auto copy = local(collab, project_id);
    if (!copy) return nullptr;

    const auto queue = drafts::load_queue(copy->folder);
    return {{"folder", path_text(copy->folder)},       {"state", as_json(copy->state)},
            {"waiting", queue.items.size()},           {"stopped", as_json(queue.stopped)},
            {"lastBackup", last_backup(copy->folder)}, {"newer", newer_plugins(copy->folder)}};
}

}  // namespace vendarilo::collab::flows
