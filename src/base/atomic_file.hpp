#pragma once

#include <string_view>
#include <vector>

#include "base/io_error.hpp"
#include "base/path.hpp"
#include "base/result.hpp"

// Files are replaced whole: a reader sees the old content or the new, never a part, and so does the next run after a
// power cut. Once a write has returned, its file and its name are on stable storage. The temporary name is fixed, so
// the writers of one file must take turns.
namespace vendarilo {

Path tmp_beside(const Path& path);

/// Both create the target's folder when it is missing.
Result<> write_atomic(const Path& path, std::string_view bytes);
Result<> copy_atomic(const Path& from, const Path& to);

/// Create the folder and those above it. Each folder they create lasts, as `make_lasting` says.
IoResult<> create_lasting_folders(const Path& folder);
Result<> ensure_folder(const Path& folder);

/// Makes an item that is in place last a power cut: the item first (a file's content, or a folder's names), then its
/// name in its folder, then the name of each folder above it, up to and including `root`, whose own name must last
/// already. An item that another program made is only safe to name in a record once this has returned.
Result<> make_lasting(const Path& item, const Path& root);

/// The same for each of the items, with each folder flushed once.
Result<> make_all_lasting(const std::vector<Path>& items, const Path& root);

/// Moves the item over `to` so that the move lasts, as `make_lasting` says: the item's content reaches the disk before
/// its new name, and the folder that it left is flushed as well.
Result<> move_lasting(const Path& from, const Path& to, const Path& root);

/// A full disk, or a full quota.
bool is_disk_full(const IoError& error);

/// The nearest folder above `path` that no hidden folder holds: the one a person would look for.
Path visible_folder_of(const Path& path);

/// The sentences for failed file work, such as "Could not read {path}: {error}". A full disk gets a sentence of its
/// own, which names the folder the person knows and what to do.
Failure<std::string> could_not_read(const Path& path, const IoError& error);
Failure<std::string> could_not_write(const Path& path, const IoError& error);
Failure<std::string> could_not_create(const Path& folder, const IoError& error);
Failure<std::string> could_not_copy(const Path& from, const Path& to, const IoError& error);

}  // namespace vendarilo
