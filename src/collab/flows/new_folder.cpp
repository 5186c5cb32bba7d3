#include "collab/flows/new_folder.hpp"

#include <cerrno>

#include "base/atomic_file.hpp"
#include "base/digest.hpp"
#include "base/files.hpp"
#include "base/scope_exit.hpp"
#include "collab/store/folder.hpp"

namespace vendarilo::collab::flows {
namespace {

/// A folder that holds its metadata and its mark before it has its name.
Result<Path> marked_folder(const Path& root, const std::function<Result<>(const Path&)>& write_mark) {
    const auto staging = root / fmt::format(".{}", random_id());
    if (const auto created = create_folder(staging); !created) return could_not_create(staging, created.error());
    auto marked = make_meta(staging);
    if (marked) marked = write_mark(staging);
    if (!marked) {
        std::ignore = remove_tree(staging);
        return fail(marked.error());
    }
    return staging;
}

/// Another flow can take a free name first: a rename never takes a folder that holds anything.
Result<Path> name_exclusively(const Path& root, const std::string& name, const Path& staging) {
    for (int number = 1;; ++number) {
        const auto folder = numbered_folder(root, name, number);
        if (path_exists(folder)) continue;
        const auto placed = rename_path(staging, folder);
        if (placed) {
            // What the folder holds lasts already.
            TRY(make_lasting(folder, root));
            return folder;
        }
        const auto code = placed.error().code;
        if (code != EEXIST && code != ENOTEMPTY && code != ENOTDIR) return could_not_create(folder, placed.error());
    }
}

}  // namespace

Result<NewFolder> NewFolder::claim(const Path& root, std::string_view project_name,
                                   const std::function<Result<>(const Path&)>& write_mark) {
    TRY(ensure_folder(root));
    const auto staging = TRY(marked_folder(root, write_mark));
    const ScopeExit clean_up([&] { std::ignore = remove_tree(staging); });
    return NewFolder(TRY(name_exclusively(root, safe_name(project_name), staging)));
}

NewFolder::NewFolder(NewFolder&& other) noexcept
    : path_(std::move(other.path_)), owned_(std::exchange(other.owned_, false)) {}

NewFolder::~NewFolder() {
    if (owned_) std::ignore = remove_tree(path_);
}

}  // namespace vendarilo::collab::flows
