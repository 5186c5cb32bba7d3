#pragma once

#include <optional>

#include "base/io_error.hpp"
#include "base/path.hpp"

// Links can make a path mean something else than it reads, so these ask the file system.
namespace vendarilo {

/// The absolute path of an existing item, without links or dots.
IoResult<Path> real_path(const Path& path);

/// Where the path leads inside the folder once links, "." and ".." are resolved: the components that follow the
/// folder's, none for the folder itself. Nothing when it leads elsewhere, or when either is missing. Every test of
/// whether something lies in a folder is this one, since "A/x/../../B" reads as if it were in A.
std::optional<Path> path_within(const Path& folder, const Path& path);

}  // namespace vendarilo
