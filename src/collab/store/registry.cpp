/*
 * Keeps the list of project folders in one JSON file, and counts an entry as a copy only after
 * checking the state in its folder. Loading and registering take `REGISTRY_LOCK`, and
 * `register_project` holds it from read to write, so that two registrations at once cannot lose an
 * entry. Folder states are read after the lock is released.
 */
#include "collab/store/registry.hpp"

#include <algorithm>

#include "base/json_file.hpp"
#include "base/real_path.hpp"
#include "collab/store/paths.hpp"
#include "host/folders.hpp"

namespace vendarilo::collab {
namespace {

/// The entry's state, while its folder holds the entry's project.
std::optional<State> state_of(const Entry& entry) {
    auto state = load_state(entry.folder);
    if (!state || state->project_id != entry.project_id) return std::nullopt;
    return std::move(*state);
}

}  // namespace

Path registry(const App& app) { return data_dir(app) / "collab" / "projects.json"; }

std::vector<Entry> load_registry(App& app) {
    const MutexLock lock(app.REGISTRY_LOCK);
    return read_json_or_default<std::vector<Entry>>(registry(app));
}

std::vector<RegisteredCopy> registered_copies(App& app) {
    std::vector<RegisteredCopy> copies;
    for (auto& entry : load_registry(app)) {
        if (auto state = state_of(entry)) copies.push_back({std::move(entry), std::move(*state)});
    }
    return copies;
}

Result<> register_project(App& app, const Entry& entry) {
    const MutexLock lock(app.REGISTRY_LOCK);
    auto entries = TRY(read_json_to_change<std::vector<Entry>>(registry(app)));
    // With A in /x and B in /y listed, registering A in /y removes both and leaves one entry. This
    // keeps projects and folders from being listed twice.
    std::erase_if(entries, [&](const Entry& listed) {
        return listed.project_id == entry.project_id || same_path(listed.folder, entry.folder);
    });
    entries.push_back(entry);
    return write_json(registry(app), entries);
}

bool is_registered(App& app, const LocalCopy& copy) {
    const auto found = find(app, copy.state.project_id);
    // The rest is what remains of the copy's path below the registered folder: empty for the same
    // folder, and not empty for a subfolder, which is no match.
    const auto rest = found ? path_within(found->folder, copy.folder) : std::nullopt;
    return rest && rest->empty();
}

std::optional<LocalCopy> find(App& app, std::string_view project_id) {
    const auto entries = load_registry(app);
    const auto entry = std::ranges::find(entries, project_id, &Entry::project_id);
    if (entry == entries.end()) return std::nullopt;

    auto state = state_of(*entry);
    if (!state) return std::nullopt;
    return LocalCopy{entry->folder, std::move(*state)};
}

}  // namespace vendarilo::collab
