/*
 * Brings a version's set into the project folder and gives back the state that names it. With the
 * in-place setting on, the new set goes over the copy's own file and the state stays as it was. If
 * the setting is off or that write fails, the set goes beside the old one under a numbered name,
 * and the state's names change with it.
 */
#include "collab/flows/place_set.hpp"

#include "account/settings.hpp"
#include "base/atomic_file.hpp"
#include "base/files.hpp"
#include "collab/flows/set_names.hpp"
#include "collab/kept/kept.hpp"
#include "collab/store/folder.hpp"
#include "collab/store/stamps.hpp"
#include "collab/transfer/checked_replace.hpp"

namespace vendarilo::collab::flows {

bool in_place(App& app) { return load_settings(app).collab_merged_set_in_place; }

Result<bool> replace_unless_saved(App& app, const LocalCopy& copy, const Path& from, transfer::FileStamp checked,
                                  std::string_view why) {
    const auto id = new_stamp(app);
    const auto aside = kept::copy_path(copy.folder, id);
    auto replaced = transfer::replace_checked(from, copy.set(), checked, aside);
    // Looks for the file whether or not the replacement succeeded, so a set already moved aside
    // gets its record even after an error.
    if (is_file(aside)) kept::note(copy.folder, id, why, copy.state.set_name);
    return replaced;
}

Result<std::optional<State>> place_set(App& app, const LocalCopy& copy, const Path& new_set, std::int64_t number,
                                       const std::optional<transfer::FileStamp>& checked) {
    auto state = copy.state;
    if (in_place(app) && checked) {
        const auto replaced = replace_unless_saved(app, copy, new_set, *checked, "merge");
        // Only a set that changed meanwhile ends here. An error falls through to a new file beside
        // the old one.
        if (replaced && !*replaced) return std::nullopt;
        if (replaced) return state;
    } else if (in_place(app) && copy_atomic(new_set, copy.set())) {
        return state;
    }

    // The project's name for the set comes from the service, and may be no file name at all.
    state.main_set_name = copy.state.project_set_name();
    const auto counted_from = safe_set_name(*state.main_set_name, state.project_name);
    state.set_name = free_set_name(copy.folder, versioned_name(counted_from, number));
    TRY(copy_atomic(new_set, copy.folder / state.set_name));
    return state;
}

}  // namespace vendarilo::collab::flows
