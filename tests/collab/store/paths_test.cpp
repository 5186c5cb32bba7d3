/*
 * Compares paths as text: extra slashes at the end make no difference, but capitals and a "." part
 * do.
 */
#include "collab/store/paths.hpp"

#include "tests/support/computer.hpp"

namespace vendarilo::test {
namespace {

using namespace collab;

TEST(PathKeys, IgnoreTrailingSlashesAndNothingElse) {
    EXPECT_TRUE(same_path("/Music/Song", "/Music/Song//"));
    EXPECT_FALSE(same_path("/Music/Song", "/Music/song"));
    EXPECT_FALSE(same_path("/Music/Song", "/Music/./Song"));
}

}  // namespace
}  // namespace vendarilo::test
