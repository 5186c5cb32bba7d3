#include "base/atomic_file.hpp"

#include "base/files.hpp"

namespace vendarilo {
namespace {

Result<> ensure_parent(const Path& path) {
    if (!path.has_parent_path()) return {};
    return ensure_folder(path.parent_path());
}

Result<> move_into_place(const Path& path) {
    const auto renamed = files::rename(tmp_beside(path), path);
    if (renamed) return {};
    std::ignore = files::remove(tmp_beside(path));
    return could_not_write(path, renamed.error());
}

}  // namespace

Path tmp_beside(const Path& path) { return with_ending(path, ".tmp"); }

Result<> write_atomic(const Path& path, std::string_view bytes) {
    TRY(ensure_parent(path));
    if (const auto written = files::write(tmp_beside(path), bytes); !written) {
        return could_not_write(path, written.error());
    }
    return move_into_place(path);
}

Result<> copy_atomic(const Path& from, const Path& to) {
    TRY(ensure_parent(to));
    if (const auto copied = files::copy(from, tmp_beside(to)); !copied) return could_not_copy(from, copied.error());
    return move_into_place(to);
}

Result<> ensure_folder(const Path& folder) {
    if (const auto created = files::create_folders(folder); !created) return could_not_create(folder, created.error());
    return {};
}

Failure<std::string> could_not_read(const Path& path, const IoError& error) {
    return fail("Could not read {}: {}", path_text(path), error.message);
}

Failure<std::string> could_not_write(const Path& path, const IoError& error) {
    return fail("Could not write {}: {}", path_text(path), error.message);
}

Failure<std::string> could_not_create(const Path& folder, const IoError& error) {
    return fail("Could not create {}: {}", path_text(folder), error.message);
}

Failure<std::string> could_not_copy(const Path& from, const IoError& error) {
    return fail("Could not copy {}: {}", path_text(from), error.message);
}

}  // namespace vendarilo
