#pragma once

#include <string_view>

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

/// Creates the folder and those above it.
Result<> ensure_folder(const Path& folder);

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
