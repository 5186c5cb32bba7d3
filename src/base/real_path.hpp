#pragma once

#include "base/io_error.hpp"
#include "base/path.hpp"

// Links can make a path mean something else than it reads, so these ask the file system.
namespace vendarilo {

/// The absolute path of an existing item, without links or dots.
IoResult<Path> real_path(const Path& path);

/// Whether the path leads to the folder itself or to something inside it. False when either is missing.
bool resolves_within(const Path& path, const Path& folder);

}  // namespace vendarilo
