#pragma once

#include "base/path.hpp"

namespace vendarilo::test {

/// The root of the source tree.
Path source_folder();

/// Where the build puts the application and the stand-in programs.
Path program_folder();

}  // namespace vendarilo::test
