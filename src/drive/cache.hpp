#pragma once

#include <string>
#include <string_view>

#include "base/path.hpp"
#include "host/app.hpp"

// The drive program's copies of the drive's files: one folder for each account, all under one root.
namespace vendarilo::drive {

Path vfs_root(const App& app);

/// The same for every spelling of the account's address, which cannot be read from it.
std::string account_dir_name(std::string_view account);
Path account_cache_dir(const Path& root, std::string_view account);

/// Where the copies that the account's drive program was not trusted with wait for the drive to mount. Outside the
/// root, so that a sign-out leaves them and no drive program ever sees them.
Path recovery_dir(const App& app, std::string_view account);

/// Only a real folder strictly inside the root is; a link never.
bool is_safe_to_delete(const Path& root, const Path& target);

/// Moves the account's folder aside at once and deletes it in the background. When the drive program had not
/// uploaded all of its files, the folder stays with those files alone: no other account's program reads it.
void remove_account_cache(Threads& threads, const Path& root, std::string_view account);

/// Deletes what was moved aside by an earlier run that ended before the deletion did.
void purge_trash(const Path& root);

}  // namespace vendarilo::drive
