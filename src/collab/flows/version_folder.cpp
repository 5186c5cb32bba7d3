#include "collab/flows/version_folder.hpp"

#include "base/digest.hpp"
#include "base/files.hpp"
#include "base/json_file.hpp"
#include "base/scope_exit.hpp"
#include "collab/store/folder.hpp"

namespace vendarilo::collab::flows {
namespace {

struct Owner {
    std::string project_id;

    static auto json_fields() { return fields(field("projectId", &Owner::project_id)); }
};

Path owner_file(const Path& folder) { return folder / ".project.json"; }

/// A long name is shortened here. Cut by `safe_name`, it would lose its number, and every version would be written
/// over the others and over a listener's copy of the project.
std::string version_folder_name(std::string_view project_name, std::int64_t number) {
    const auto numbered = fmt::format(" (v{})", number);
    return safe_name(fitted_name(first_characters(project_name, longest_name - numbered.size()), numbered));
}

/// A folder that holds its mark from the moment it has its name, so that no other project takes it for unmarked.
Result<Path> marked_folder(const Path& root, const std::string& project_id) {
    const auto staging = root / fmt::format(".{}", random_id());
    if (const auto created = create_folder(staging); !created) return could_not_create(staging, created.error());
    if (const auto marked = write_json(owner_file(staging), Owner{project_id}); !marked) {
        std::ignore = remove_tree(staging);
        return fail(marked.error());
    }
    return staging;
}

Result<bool> belongs_to(const Path& folder, const std::string& project_id) {
    const auto owner = read_json<Owner>(owner_file(folder));
    if (owner) return owner->project_id == project_id;
    if (owner.error().kind != ReadError::Kind::Missing) return false;

    // Unmarked: the folder was opened by an earlier release, for a project of this name. A project's copy is no
    // version folder, whatever its name.
    const auto found = link_info(folder);
    if (!found || found->kind != FileKind::Folder || path_exists(meta_dir(folder))) return false;
    TRY(write_json(owner_file(folder), Owner{project_id}));
    return true;
}

}  // namespace

Result<Path> version_folder(const App& app, const std::string& project_id, std::string_view project_name,
                            std::int64_t number) {
    const auto root = read_only_root(app);
    TRY(ensure_folder(root));
    const auto name = version_folder_name(project_name, number);
    const auto staging = TRY(marked_folder(root, project_id));
    const ScopeExit clean_up([&] { std::ignore = remove_tree(staging); });

    for (int count = 1;; ++count) {
        const auto folder = root / (count == 1 ? name : numbered_name(name, count));
        const auto placed = rename_path(staging, folder);
        if (placed) {
            TRY(make_lasting(folder, root));
            return folder;
        }
        if (placed.error().code != EEXIST && placed.error().code != ENOTEMPTY && placed.error().code != ENOTDIR) {
            return could_not_create(folder, placed.error());
        }
        if (TRY(belongs_to(folder, project_id))) return folder;
    }
}

}  // namespace vendarilo::collab::flows
