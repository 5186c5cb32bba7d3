#include "collab/flows/place_set.hpp"

#include "account/settings.hpp"
#include "base/atomic_file.hpp"
#include "collab/flows/set_names.hpp"
#include "collab/store/folder.hpp"

namespace vendarilo::collab::flows {

bool in_place(App& app) { return load_settings(app).collab_merged_set_in_place; }

Result<State> place_set(App& app, const LocalCopy& copy, const Path& new_set, std::int64_t number) {
    auto state = copy.state;
    if (in_place(app) && copy_atomic(new_set, copy.set())) return state;

    // The project's name for the set comes from the service, and may be no file name at all.
    state.main_set_name = copy.state.project_set_name();
    const auto counted_from = safe_set_name(*state.main_set_name, state.project_name);
    state.set_name = free_set_name(copy.folder, versioned_name(counted_from, number));
    TRY(copy_atomic(new_set, copy.folder / state.set_name));
    return state;
}

}  // namespace vendarilo::collab::flows
