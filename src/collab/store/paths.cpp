/*
 * Compares paths by their text alone, without the disk: "/a/b/" and "/a/b" are the same.
 */
#include "collab/store/paths.hpp"

#include "base/text.hpp"

namespace vendarilo::collab {

std::string path_key(const Path& path) { return utf8_lossy(without_trailing(path.native(), '/')); }

bool same_path(const Path& a, const Path& b) { return path_key(a) == path_key(b); }

}  // namespace vendarilo::collab
