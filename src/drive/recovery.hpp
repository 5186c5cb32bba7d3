#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/path.hpp"
#include "base/time.hpp"

// The drive program uploads what its cache holds as its records say, and a program that died can leave records that
// are wrong: it then uploads a torn file, deletes one, or cannot start. So before each start every copy that it had
// not plainly uploaded is taken out of its hands, into a folder of the application's own, and once the drive is
// mounted each goes back onto it through the mount, as the user's own program would write it.
namespace vendarilo::drive {

/// Moves every copy of the account's cache folder that is not plainly sent, with its record, into a new folder of
/// `recovery_folder` named after the time. A copy that only holds part of one that already waits there, left by a
/// write of those below that did not end, is deleted. What the drive's folder had under another name in an earlier
/// version goes too, and so the program starts with nothing to upload or to fetch for a copy of its own.
void set_aside_unsent(const Path& account_folder, const Path& recovery_folder, WallTime now);

/// Moves the copies of these files, paths in the drive, into a new folder of `recovery_folder` with their records,
/// whatever the records say. False when there was none to move.
bool set_aside_named(const Path& account_folder, const Path& recovery_folder, WallTime now,
                     const std::vector<std::string>& paths);

/// Writes each copy that waits in the recovery folder onto the drive mounted at `mount`, for as long as `may_go_on`:
/// - a copy whose bytes the drive's file already holds is dropped, and so is the empty copy of a file that the program
///   died writing over before any byte came;
/// - a copy that was written whole over a file that nobody changed since, or as a new file whose name is still free,
///   takes its place, as its upload would have;
/// - any other goes in beside it, under a name that is free: "{stem} (recovered {time}){ext}".
/// Each copy leaves the folder once it is written. The answer names, as paths in the drive, the copies that went in
/// beside their originals.
std::vector<std::string> write_back(const Path& recovery_folder, const Path& mount,
                                    const std::function<bool()>& may_go_on);

/// The name beside the original, with a number after the time when that name is taken too.
Path recovered_name(const Path& relative, std::string_view stamp, int number = 1);

/// What the drive's note says of them.
std::string recovered_note(const std::vector<std::string>& names);

}  // namespace vendarilo::drive
