/*
 * Builds a small tree with symbolic links and checks path_within, which gives a path relative to a
 * folder, or nullopt when it leads elsewhere or to nothing.
 */
#include "base/real_path.hpp"

#include "tests/support/expect.hpp"
#include "tests/support/temp_folder.hpp"

namespace vendarilo::test {
namespace {

TEST(PathWithin, FollowsWhereThePathLeadsNotHowItIsSpelt) {
    const TempFolder root;
    for (const auto* const file : {"p/A/Song.als", "p/A/x/Take.als", "p/B/Song.als", "p/AB/Song.als"}) {
        put_file(root / file, "");
    }
    // The target is relative to the link's own folder, so p/A/to-b leads to p/B.
    std::filesystem::create_symlink("../B", root / "p/A/to-b");
    std::filesystem::create_symlink("A", root / "p/alias");
    const auto folder = root / "p/A";

    // An empty Path means the folder itself and differs from nullopt. p/AB/Song.als begins with
    // the text p/A, so comparing strings would wrongly let it in. Missing.als would lie in the
    // right place but does not exist.
    const std::vector<std::pair<std::string, std::optional<Path>>> cases = {{"p/A/Song.als", "Song.als"},
                                                                            {"p/A/x/../Song.als", "Song.als"},
                                                                            {"p/A/x/Take.als", "x/Take.als"},
                                                                            {"p/A/./x/", "x"},
                                                                            {"p/A", Path()},
                                                                            {"p/alias/Song.als", "Song.als"},
                                                                            {"p/A/x/../../B/Song.als", std::nullopt},
                                                                            {"p/A/to-b/Song.als", std::nullopt},
                                                                            {"p/AB/Song.als", std::nullopt},
                                                                            {"p/A/Missing.als", std::nullopt},
                                                                            {"p", std::nullopt}};
    for (const auto& [path, within] : cases) EXPECT_EQ(path_within(folder, root / path), within) << path;
    // The folder is resolved as well: p/A/x/.. is p/A.
    EXPECT_EQ(path_within(root / "p/A/x/..", root / "p/A/Song.als"), Path("Song.als"));
    // A folder that does not exist holds nothing, even though the spelling fits.
    EXPECT_EQ(path_within(root / "p/Gone", root / "p/Gone/Song.als"), std::nullopt);
}

}  // namespace
}  // namespace vendarilo::test
