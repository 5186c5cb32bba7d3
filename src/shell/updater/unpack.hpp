#pragma once

#include <string_view>

#include "base/path.hpp"
#include "base/result.hpp"

namespace vendarilo::updater {

/// Unpacks a package into the empty folder, onto stable storage, and gives the path of the bundle in it.
///
/// The archive holds one bundle, of folders, files and symbolic links. An entry or a link that leads outside the
/// bundle is a failure, and nothing is ever written outside the folder.
Result<Path> unpack_bundle(std::string_view package, const Path& folder);

}  // namespace vendarilo::updater
