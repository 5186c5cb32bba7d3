#include "collab/flows/new_folder.hpp"

#include "base/atomic_file.hpp"
#include "base/files.hpp"
#include "collab/store/folder.hpp"

namespace vendarilo::collab::flows {
namespace {

/// Another flow can take a free name first, and only the one whose creation succeeds owns it.
Result<Path> create_exclusively(const Path& root, const std::string& name) {
    TRY(ensure_folder(root));
    while (true) {
        auto folder = unique_folder(root, name);
        const auto created = create_folder(folder);
        if (created) return folder;
        if (created.error().code != EEXIST) return could_not_create(folder, created.error());
    }
}

}  // namespace

Result<NewFolder> NewFolder::claim(const Path& root, std::string_view project_name) {
    NewFolder folder(TRY(create_exclusively(root, safe_name(project_name))));
    TRY(make_meta(folder.path()));
    return folder;
}

NewFolder::NewFolder(NewFolder&& other) noexcept
    : path_(std::move(other.path_)), owned_(std::exchange(other.owned_, false)) {}

NewFolder::~NewFolder() {
    if (owned_) std::ignore = remove_tree(path_);
}

}  // namespace vendarilo::collab::flows
