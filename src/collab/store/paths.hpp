#pragma once

#include <string>

#include "base/path.hpp"

namespace vendarilo::collab {

/// The path as text without trailing "/". Links, ".." and letter case are not resolved.
std::string path_key(const Path& path);
bool same_path(const Path& a, const Path& b);

}  // namespace vendarilo::collab
