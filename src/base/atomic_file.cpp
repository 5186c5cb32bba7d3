#include "base/atomic_file.hpp"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <set>

#include "base/files.hpp"

namespace vendarilo {
namespace {

Result<> ensure_parent(const Path& path) {
    if (!path.has_parent_path()) return {};
    return ensure_folder(path.parent_path());
}

Path folder_of(const Path& path) { return path.has_parent_path() ? path.parent_path() : Path("."); }

// Some network volumes cannot flush a folder, and what it holds is in place all the same.
void flush_folder(const Path& folder) { std::ignore = flush_to_disk(folder); }

/// The folders from the item's own up to the root, deepest first: each holds the name of the one before, and a name
/// is no safer than the folder that holds it. Only the item's own folder when the root does not hold the item.
std::vector<Path> folders_up_to(const Path& item, const Path& root) {
    std::vector<Path> folders;
    const auto relative = item.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") return {folder_of(item)};
    for (auto folder = folder_of(item); folder != root && folder.has_relative_path(); folder = folder.parent_path()) {
        folders.push_back(folder);
    }
    folders.push_back(root);
    return folders;
}

void flush_folders(const Path& item, const Path& root) {
    for (const auto& folder : folders_up_to(item, root)) flush_folder(folder);
}

// A disk may keep a rename before the data it names: after a power cut the target would then be empty. So the data
// goes first, and the folder after it, so that whatever is written next cannot outlast the new name.
Result<> move_into_place(const Path& path) {
    const auto tmp = tmp_beside(path);
    if (auto moved = move_lasting(tmp, path, folder_of(path)); !moved) {
        std::ignore = remove_item(tmp);
        return moved;
    }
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

IoResult<> create_lasting_folders(const Path& folder) {
    if (is_folder(folder)) return {};
    if (folder.has_relative_path() && folder.has_parent_path()) TRY(create_lasting_folders(folder.parent_path()));
    if (const auto created = create_folder(folder); !created && !is_folder(folder)) return created;
    flush_folder(folder_of(folder));
    return {};
}

Result<> ensure_folder(const Path& folder) {
    if (const auto created = create_lasting_folders(folder); !created) return could_not_create(folder, created.error());
    return {};
}

Result<> make_lasting(const Path& item, const Path& root) { return make_all_lasting({item}, root); }

// A full flush on a Mac empties the whole disk's cache, which takes long: a set's many files each get a plain one, and
// the root a full one at the end, which makes them all last.
Result<> make_all_lasting(const std::vector<Path>& items, const Path& root) {
    std::set<Path, std::greater<>> folders;
    for (const auto& item : items) {
        if (const auto handed = hand_to_disk(item); !handed) return could_not_write(item, handed.error());
        if (item == root) continue;
        for (auto& folder : folders_up_to(item, root)) folders.insert(std::move(folder));
    }
    // A folder sorts after those above it, so the deepest go first.
    for (const auto& folder : folders) {
        std::ignore = hand_to_disk(folder);
    }
    flush_folder(root);
    return {};
}

Result<> move_lasting(const Path& from, const Path& to, const Path& root) {
    auto moved = flush_to_disk(from);
    if (moved) moved = rename_path(from, to);
    if (!moved) return could_not_write(to, moved.error());
    flush_folders(to, root);
    if (folder_of(from) != folder_of(to)) flush_folder(folder_of(from));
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
