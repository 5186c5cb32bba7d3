/*
 * Turns the build's macros SOURCE_FOLDER and PROGRAM_FOLDER into paths.
 */
#include "tests/support/build_folders.hpp"

namespace vendarilo::test {

Path source_folder() { return SOURCE_FOLDER; }

Path program_folder() { return PROGRAM_FOLDER; }

}  // namespace vendarilo::test
