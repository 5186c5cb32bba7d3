#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/io_error.hpp"
#include "base/path.hpp"
#include "base/time.hpp"

// The file system, without exceptions. No name is one of std::filesystem's, whose throwing functions a call would
// otherwise also find by the type of its argument.
namespace vendarilo {

enum class FileKind { File, Folder, Link, Other };

struct FileInfo {
    FileKind kind = FileKind::Other;
    std::uint64_t size = 0;
    WallTime modified;
};

/// What the path leads to, through symbolic links.
IoResult<FileInfo> file_info(const Path& path);

/// The item itself, also when it is a symbolic link.
IoResult<FileInfo> link_info(const Path& path);

/// These follow links, and answer false on any error.
bool path_exists(const Path& path);
bool is_file(const Path& path);
bool is_folder(const Path& path);

/// The full paths of a folder's items, in byte order.
IoResult<std::vector<Path>> folder_items(const Path& folder);

IoResult<std::string> read_file(const Path& path);

/// Creates or empties the file, then writes it. See `write_atomic` for replacing a file safely.
IoResult<> overwrite_file(const Path& path, std::string_view bytes);

/// Copies the content and the permissions of a regular file.
IoResult<> copy_regular_file(const Path& from, const Path& to);

/// Replaces `to` in one step.
IoResult<> rename_path(const Path& from, const Path& to);

/// Returns once a file's content, or a folder's list of names, is on stable storage.
IoResult<> flush_to_disk(const Path& path);

/// As `File::hand_to_disk` says.
IoResult<> hand_to_disk(const Path& path);

/// One new folder. Fails with EEXIST when the name is taken, which makes it a way to claim the name.
IoResult<> create_folder(const Path& folder);

/// The folder and every missing one above it.
IoResult<> create_folders(const Path& folder);

/// One file or link.
IoResult<> remove_item(const Path& path);

/// The item and all below it, without following links. A missing item is no error.
IoResult<> remove_tree(const Path& path);

}  // namespace vendarilo
