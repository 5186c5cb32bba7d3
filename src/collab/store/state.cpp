/*
 * Reads and writes the state file in a project's metadata folder, and finds a set's project by
 * climbing from the set's path.
 */
#include "collab/store/state.hpp"

#include "base/files.hpp"
#include "base/json_file.hpp"
#include "collab/store/folder.hpp"

namespace vendarilo::collab {

Path LocalCopy::set() const { return at(folder, state.set_name); }

Result<State> load_state(const Path& folder) { return TRY(read_json<State>(state_file(folder))); }

Result<> save_state(const Path& folder, const State& state) { return write_json(state_file(folder), state); }

std::optional<LocalCopy> find_project_for_set(const Path& set) {
    constexpr int folders_to_try = 3;
    auto folder = set;
    for (int tried = 0; tried < folders_to_try && folder.has_parent_path(); ++tried) {
        folder = folder.parent_path();
        if (!is_file(state_file(folder))) continue;
        auto state = load_state(folder);
        // The nearest folder with a state file decides: if that file cannot be read, the search
        // ends and does not go on to an outer project.
        if (!state) return std::nullopt;
        return LocalCopy{folder, std::move(*state)};
    }
    return std::nullopt;
}

}  // namespace vendarilo::collab
