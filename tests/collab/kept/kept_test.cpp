/*
 * Covers the copies of a set that are put aside before something replaces it: keep makes one, all
 * lists them, and bring_back copies one into the project folder under a new name. The id is the
 * time in UTC and also the file name, so listing order, displayed time and the name of a returned
 * copy all derive from it. Ids are checked for their form before they become part of a path.
 */
#include "collab/kept/kept.hpp"

#include "tests/support/computer.hpp"

namespace vendarilo::test {
namespace {

namespace kept = collab::kept;

class KeptCopies : public testing::Test {
protected:
    Computer computer;
    Path folder = computer.home / "Demo";
    Path copies = folder / ".vendarilo/before-merge";
    std::string id = "20250307T140502.123Z";

    std::string bring_back(std::string_view set_name) {
        return must(kept::bring_back(folder, id, set_name)).filename();
    }
};

TEST_F(KeptCopies, AreListedNewestFirstWithoutTheFoldersOtherFiles) {
    put_file(copies / (id + ".als"), "old");
    // This note has no set name, so it counts for nothing: the list shows an empty reason and the
    // name passed to kept::all.
    put_file(copies / (id + ".note"), R"({"why": "merge"})");
    put_file(copies / (id + ".base.als"), "");
    // A folder or a symbolic link is not a copy, even when its name looks like one.
    put_file(copies / "20250308T090000.000Z.als/inside", "");
    std::filesystem::create_symlink(id + ".als", copies / "20250309T090000.000Z.als");

    put_file(folder / "Song.als", "newer");
    computer.clock.set_wall_time(WallTime(1767225600s));
    // The outer result says whether copying worked, and the inner optional whether there was a set
    // to copy.
    const auto newer = must(must(kept::keep(computer.app, folder, folder / "Song.als", "refresh")));

    EXPECT_EQ(as_json(kept::all(folder, "Now.als")), json(R"([
        {"id": "20260101T000000.000Z", "when": "2026-01-01T00:00:00.000Z", "why": "refresh", "setName": "Song.als", "bytes": 5},
        {"id": "20250307T140502.123Z", "when": "2025-03-07T14:05:02.123Z", "why": "", "setName": "Now.als", "bytes": 3}])"));
    EXPECT_EQ(content_of(kept::copy_path(folder, newer)), "newer");
    EXPECT_EQ(content_of(folder / "Song.als"), "newer");
}

TEST_F(KeptCopies, AMissingSetNeedsNoCopyButAnUnreadableOneIsAFailure) {
    const auto set = folder / "Song.als";
    EXPECT_EQ(must(kept::keep(computer.app, folder, set, "refresh")), std::nullopt);

    put_file(set, "song");
    const UnreadableFile unreadable(set);
    EXPECT_THAT(failure_of(kept::keep(computer.app, folder, set, "refresh")), testing::StartsWith("Could not copy "));
}

TEST_F(KeptCopies, ComeBackUnderANameThatIsFree) {
    put_file(copies / (id + ".als"), "old");
    EXPECT_EQ(bring_back("Song.als"), "Song (copy from 2025-03-07 14.05).als");
    // The first file exists by now, so a number is added instead of overwriting it.
    EXPECT_EQ(bring_back("Song.als"), "Song (copy from 2025-03-07 14.05 2).als");
    EXPECT_EQ(content_of(folder / "Song (copy from 2025-03-07 14.05 2).als"), "old");
    // A name with nothing before the extension becomes "Set". Separators and colons turn into
    // dashes and leading dots go, so the copy cannot land outside the folder.
    EXPECT_EQ(bring_back(".als"), "Set (copy from 2025-03-07 14.05).als");
    EXPECT_EQ(bring_back("../a:b.als"), "-a-b (copy from 2025-03-07 14.05).als");

    const auto long_name = std::string(90, 'x') + ".als";
    // The name without its extension is held to 80 characters: 51 plus a suffix of 29, or 49 plus
    // 31 once the number is added.
    EXPECT_EQ(bring_back(long_name), std::string(51, 'x') + " (copy from 2025-03-07 14.05).als");
    EXPECT_EQ(bring_back(long_name), std::string(49, 'x') + " (copy from 2025-03-07 14.05 2).als");
}

TEST_F(KeptCopies, ABadOrUnknownIdBringsNothingBack) {
    for (const auto* const bad :
         {"20250307T140502.123", "20250307T140502.123ZZ", "20250307t140502.123Z", "../../Song"}) {
        EXPECT_EQ(failure_of(kept::bring_back(folder, bad, "Song.als")), "That copy is not valid.");
    }
    EXPECT_EQ(failure_of(kept::bring_back(folder, id, "Song.als")), "That copy is no longer on this computer.");
}

}  // namespace
}  // namespace vendarilo::test
