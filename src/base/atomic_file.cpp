#include "base/atomic_file.hpp"

#include <algorithm>
#include <cerrno>

#include "base/files.hpp"

namespace vendarilo {
namespace {

Result<> ensure_parent(const Path& path) {
    if (!path.has_parent_path()) return {};
    return ensure_folder(path.parent_path());
}

// A disk may keep a rename before the data it names: after a power cut the target would then be empty. So the data
// goes first, and the folder after it, so that whatever is written next cannot outlast the new name.
Result<> move_into_place(const Path& path) {
    const auto tmp = tmp_beside(path);
    auto moved = flush_to_disk(tmp);
    if (moved) moved = rename_path(tmp, path);
    if (!moved) {
        std::ignore = remove_item(tmp);
        return could_not_write(path, moved.error());
    }
    // Some network volumes cannot flush a folder, and the file is in place all the same.
    if (path.has_parent_path()) std::ignore = flush_to_disk(path.parent_path());
    return {};
}

}  // namespace

Path tmp_beside(const Path& path) { return with_ending(path, ".tmp"); }

Result<> write_atomic(const Path& path, std::string_view bytes) {
    TRY(ensure_parent(path));
    if (const auto written = overwrite_file(tmp_beside(path), bytes); !written) {
        // A part of the bytes may fill what little room is left on the disk.
        std::ignore = remove_item(tmp_beside(path));
        return could_not_write(path, written.error());
    }
    return move_into_place(path);
}

Result<> copy_atomic(const Path& from, const Path& to) {
    TRY(ensure_parent(to));
    if (const auto copied = copy_regular_file(from, tmp_beside(to)); !copied) {
        std::ignore = remove_item(tmp_beside(to));
        return could_not_copy(from, to, copied.error());
    }
    return move_into_place(to);
}

Result<> ensure_folder(const Path& folder) {
    if (const auto created = create_folders(folder); !created) return could_not_create(folder, created.error());
    return {};
}

bool is_disk_full(const IoError& error) { return error.code == ENOSPC || error.code == EDQUOT; }

Path visible_folder_of(const Path& path) {
    const auto hidden = [](const Path& part) { return part.native().starts_with('.') && part != "." && part != ".."; };
    auto folder = path.parent_path();
    while (std::ranges::any_of(folder, hidden)) folder = folder.parent_path();
    return folder;
}

Failure<std::string> could_not_read(const Path& path, const IoError& error) {
    return fail("Could not read {}: {}", path_text(path), error.message);
}

namespace {

/// What a person can do about a disk that refuses every write, in words about a folder that they know.
std::optional<Failure<std::string>> disk_refusal(const Path& path, const IoError& error) {
    const auto folder = path_text(visible_folder_of(path));
    if (is_disk_full(error))
        return fail("The disk that holds {} is full: free some space on it, then try again.", folder);
    if (error.code == EROFS) {
        return fail("The disk that holds {} can only be read: make it writable, or use a folder on another disk.",
                    folder);
    }
    return std::nullopt;
}

}  // namespace

Failure<std::string> could_not_write(const Path& path, const IoError& error) {
    if (auto refusal = disk_refusal(path, error)) return *std::move(refusal);
    return fail("Could not write {}: {}", path_text(path), error.message);
}

Failure<std::string> could_not_create(const Path& folder, const IoError& error) {
    if (auto refusal = disk_refusal(folder, error)) return *std::move(refusal);
    return fail("Could not create {}: {}", path_text(folder), error.message);
}

Failure<std::string> could_not_copy(const Path& from, const Path& to, const IoError& error) {
    if (auto refusal = disk_refusal(to, error)) return *std::move(refusal);
    return fail("Could not copy {}: {}", path_text(from), error.message);
}

}  // namespace vendarilo
