#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/path.hpp"

// The drive program keeps a record of each file of its cache, in its records folder, beside the file's copy in its
// copies folder. The record tells whether the copy has yet to be uploaded and which of its bytes the copy holds, and
// the program trusts it as it stands: a copy whose record is wrong is uploaded torn, deleted, or keeps it from
// starting at all.
namespace vendarilo::drive {

struct CopyRecord {
    enum State {
        /// The program has uploaded it, or only keeps what the server holds.
        Sent,
        /// Written whole, and not yet uploaded.
        Unsent,
        /// The record is missing, cannot be read, is cut short, or does not cover the copy: nothing tells whether the
        /// copy holds the user's work.
        Unvouched,
    };

    State state = Unvouched;

    /// For a copy that the record reads as unsent, whole or not: what the server's file was like when the user began
    /// to write, in the program's words. Empty for a file that was new.
    std::optional<std::string> base;
};

CopyRecord judge_copy(const Path& record, const Path& copy);

/// The copies that are not plainly sent, and their records, as paths in the account's cache folder.
std::set<Path> unsent_files(const Path& account_folder);

/// Deletes all in the folder but the kept items and the folders that hold them. A link is deleted, never followed.
void remove_all_but(const Path& folder, const std::set<Path>& kept);

/// A folder itself, not a link to one.
bool is_real_folder(const Path& item);

/// The regular files below a folder, as paths relative to it. Links are never followed.
std::vector<Path> files_in(const Path& folder);

}  // namespace vendarilo::drive
