#pragma once

#include <set>

#include "base/path.hpp"

// The drive program keeps a record of each file of its cache, in "vfsMeta", beside the file's copy in "vfs", and
// marks in it whether the copy has yet to be uploaded. What it had not uploaded when it stopped, its next run with
// the same folder uploads.
namespace vendarilo::cache {

/// The records and copies of those files, as paths in the account's cache folder.
std::set<Path> unsent_files(const Path& account_folder);

/// Deletes all in the folder but the kept items and the folders that hold them. A link is deleted, never followed.
void remove_all_but(const Path& folder, const std::set<Path>& kept);

}  // namespace vendarilo::cache
