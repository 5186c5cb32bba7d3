#include "collab/flows/half_made.hpp"

#include <algorithm>

#include "base/atomic_file.hpp"
#include "base/files.hpp"
#include "base/json_file.hpp"
#include "collab/store/folder.hpp"
#include "collab/store/paths.hpp"
#include "collab/store/registry.hpp"

namespace vendarilo::collab::flows {
namespace {

Path half_made_file(const Path& folder) { return meta_dir(folder) / "half-made.json"; }

/// Where the mark lies while a flow takes the folder over.
Path taken_file(const Path& folder) { return with_ending(half_made_file(folder), ".taken"); }

bool is_registered_folder(App& app, const Path& folder) {
    const auto entries = load_registry(app);
    return std::ranges::any_of(entries, [&](const Entry& entry) { return same_path(entry.folder, folder); });
}

/// A flow that died while it took the folder over left the mark aside.
std::optional<HalfMade> read_mark(const Path& folder) {
    if (auto made = read_json<HalfMade>(half_made_file(folder))) return *std::move(made);
    if (auto made = read_json<HalfMade>(taken_file(folder))) return *std::move(made);
    return std::nullopt;
}

/// Of two flows at once, only one moves the mark aside, and only one moves it back. It is back at once, so that the
/// folder never lacks it.
bool take(const Path& folder) {
    if (!rename_path(half_made_file(folder), taken_file(folder)) && !is_file(taken_file(folder))) return false;
    return move_lasting(taken_file(folder), half_made_file(folder), meta_dir(folder)).has_value();
}

/// Calls `visit` with each folder under `root` that holds the mark of a project of that name, in the order in which
/// new folders take names, until it answers true.
template <class Visit>
void each_half_made(const Path& root, const std::string& name, Visit visit) {
    const auto folder_base = safe_name(name);
    for (int number = 1;; ++number) {
        const auto folder = numbered_folder(root, folder_base, number);
        // New folders take the first free name, so the first free name ends those they took.
        if (!link_info(folder)) return;
        auto made = read_mark(folder);
        if (made && made->name == name && visit(folder, *made)) return;
    }
}

}  // namespace

Result<> note_half_made(const Path& folder, const HalfMade& made) { return write_json(half_made_file(folder), made); }

Result<> forget_half_made(const Path& folder) {
    std::ignore = remove_item(half_made_file(folder));
    return make_lasting(meta_dir(folder), meta_dir(folder));
}

std::optional<Resumed> resume_half_made(App& app, const Path& root, const std::string& name) {
    std::optional<Resumed> resumed;
    each_half_made(root, name, [&](const Path& folder, HalfMade& made) {
        // An opening's folder belongs to a project that some other creation made.
        if (made.by) return false;
        if (is_registered_folder(app, folder)) {
            auto complete = NewFolder::take_over(folder);
            complete.keep();
            resumed.emplace(Resumed{std::move(complete), std::move(made), true});
        } else if (take(folder)) {
            resumed.emplace(Resumed{NewFolder::take_over(folder), std::move(made)});
        }
        return resumed.has_value();
    });
    return resumed;
}

void remove_half_made(App& app, const Path& root, const std::string& name, const std::string& project_id) {
    each_half_made(root, name, [&](const Path& folder, const HalfMade& made) {
        if (made.by == HalfMade::by_opening && made.project_id == project_id && !is_registered_folder(app, folder) &&
            take(folder)) {
            std::ignore = remove_tree(folder);
        }
        return false;
    });
}

}  // namespace vendarilo::collab::flows
