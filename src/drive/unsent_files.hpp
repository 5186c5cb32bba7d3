#pragma once

#include <set>

#include "base/path.hpp"

// The drive program keeps a record of each file of its cache, in "vfsMeta", beside the file's copy in "vfs", and
// marks in it whether the copy has yet to be uploaded. What it had not uploaded when it stopped, its next run with
// the same folder uploads.
namespace vendarilo::drive {

/// The records and copies of those files, as paths in the account's cache folder. A record that cannot be read
/// counts as unsent: nothing tells that its copy was uploaded.
std::set<Path> unsent_files(const Path& account_folder);

/// The program writes a record in place, so one that died while writing it leaves it cut short, and the next run
/// then deletes the copy, uploaded or not. Before a run, each such record beside a copy is written anew as unsent,
/// with the copy's size and time, so that the run uploads the copy instead.
void mend_cut_records(const Path& account_folder);

/// Deletes all in the folder but the kept items and the folders that hold them. A link is deleted, never followed.
void remove_all_but(const Path& folder, const std::set<Path>& kept);

}  // namespace vendarilo::drive
