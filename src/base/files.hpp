#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/io_error.hpp"
#include "base/path.hpp"
#include "base/time.hpp"

// The file system, without exceptions. Call these as `files::exists(path)`: unqualified, some would find the
// throwing functions of std::filesystem.
namespace vendarilo::files {

enum class Kind { File, Folder, Link, Other };

struct Info {
    Kind kind = Kind::Other;
    std::uint64_t size = 0;
    WallTime modified;
};

/// What the path leads to, through symbolic links.
IoResult<Info> info(const Path& path);

/// The item itself, also when it is a symbolic link.
IoResult<Info> link_info(const Path& path);

/// These follow links, and answer false on any error.
bool exists(const Path& path);
bool is_file(const Path& path);
bool is_folder(const Path& path);

/// The full paths of a folder's items, in byte order.
IoResult<std::vector<Path>> list(const Path& folder);

IoResult<std::string> read(const Path& path);

/// Creates or empties the file, then writes it. See `write_atomic` for replacing a file safely.
IoResult<> write(const Path& path, std::string_view bytes);

/// Copies the content and the permissions of a regular file.
IoResult<> copy(const Path& from, const Path& to);

/// Replaces `to` in one step.
IoResult<> rename(const Path& from, const Path& to);

/// Returns once a file's content, or a folder's list of names, is on stable storage.
IoResult<> flush(const Path& path);

/// One new folder. Fails with EEXIST when the name is taken, which makes it a way to claim the name.
IoResult<> create_folder(const Path& folder);

/// The folder and every missing one above it.
IoResult<> create_folders(const Path& folder);

/// One file or link.
IoResult<> remove(const Path& path);

/// The item and all below it, without following links. A missing item is no error.
IoResult<> remove_tree(const Path& path);

}  // namespace vendarilo::files
