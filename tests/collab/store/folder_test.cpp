/*
 * Pins down how names and paths from elsewhere become files on this computer, and how a project's
 * state file is written, read and found again. The name and path tests are tables of input and
 * expected result. The others build small folder trees in a temporary folder, so that links,
 * damaged files and files in the way of folders are real ones on disk.
 */
#include "collab/store/folder.hpp"

#include "base/files.hpp"
#include "collab/store/state.hpp"
#include "tests/support/computer.hpp"

namespace vendarilo::test {
namespace {

using namespace collab;
using Cases = std::vector<std::pair<std::string, std::string>>;

TEST(SafeNames, SuitEverySystem) {
    // Each forbidden character becomes one hyphen, so the nine between "a" and "b" give nine. The
    // limit is 80 characters, not bytes: 79 x's and one "é" fit. Trimming comes after the cut: 78
    // x's, the dot and the space make 80, and then the dot and space go.
    const Cases cases = {{":Song?", "-Song-"},
                         {"a<>\"/\\|*\t\u0085b", "a---------b"},
                         {" \u3000My Song.  ", "My Song"},
                         {"...", "Project"},
                         {"", "Project"},
                         {std::string(78, 'x') + ". and more", std::string(78, 'x')},
                         {std::string(79, 'x') + "éé", std::string(79, 'x') + "é"},
                         {"nul", "nul-"},
                         {"LPT1 .txt", "LPT1 .txt-"},
                         {"COM10", "COM10"},
                         {"Console", "Console"}};
    for (const auto& [name, safe] : cases) EXPECT_EQ(safe_name(name), safe);
}

std::string repeated(std::string_view text, int times) {
    std::string whole;
    for (int count = 0; count < times; ++count) whole += text;
    return whole;
}

TEST(SafeNames, FitTheFileSystemInBytesAndEndBetweenCharacters) {
    const std::string keys = "\U0001F3B9";
    // Seventy characters are below the limit of 80, so here the bytes alone decide.
    const auto name = repeated(keys, 70);
    // The symbol takes 4 bytes and a name may take 250, which leaves 5 of the usual 255 for
    // ".part". So 62 symbols (248 bytes) fit and 63 do not, and "ab" with 62 symbols uses the 250
    // exactly. An ending or a number counts too: 61 symbols and ".als" make 248.
    const Cases cases = {{safe_name(name), repeated(keys, 62)},
                         {safe_name("ab" + name), "ab" + repeated(keys, 62)},
                         {safe_name(name, ".als"), repeated(keys, 61) + ".als"},
                         {safe_set_name(name + ".als", ""), repeated(keys, 61) + ".als"},
                         {safe_name("nul." + name), "nul." + repeated(keys, 61) + "-"},
                         {numbered_name(safe_name(name), 2), repeated(keys, 61) + " (2)"},
                         {numbered_name("Demo", 2147483647), "Demo (2147483647)"}};
    for (const auto& [made, expected] : cases) EXPECT_EQ(made, expected);

    // What the file system takes: each name with the ending of a temporary file beside it, and no byte more.
    const TempFolder folder;
    for (const auto& [made, expected] : cases) EXPECT_TRUE(overwrite_file(folder / (made + ".part"), "")) << made;
    EXPECT_FALSE(overwrite_file(folder / repeated("x", 256), ""));
}

TEST(SafeNames, OfSetsEndAsLiveExpects) {
    // ".als" and ".ALS" are taken as the ending, but ".Als" is not and gets another one. When
    // nothing is left before the ending, the fallback name is used, made safe in its turn.
    const Cases cases = {{"Song.als", "Song.als"},     {"Song", "Song.als"},       {"SONG.ALS", "SONG.als"},
                         {"Song.Als", "Song.Als.als"}, {" .als", "Our-Album.als"}, {"../b.als", "-b.als"}};
    for (const auto& [name, safe] : cases) EXPECT_EQ(safe_set_name(name, "Our/Album"), safe);
}

TEST(ManifestPaths, StayInsideTheFolderAndOutOfTheMetadata) {
    // The metadata folder is reserved only at the top level, and ".." only as a whole part of the
    // path, so "a/.vendarilo/b" and "..a" pass.
    for (const auto& good :
         std::vector<std::string>{"Samples/Kick.wav", "a/.vendarilo/b", "..a", std::string(1024, 'x')}) {
        EXPECT_EQ(must(manifest_path("/p", good)), "/p/" + good);
    }
    // The length given with "a\0b" keeps the null byte in the string; without it the text would
    // end at "a", which is a valid path. The metadata folder is recognised in any mix of capitals.
    for (const auto& bad : std::vector<std::string>{"", "/etc/passwd", "a\\b", "C:x", "a//b", "a/", "./a", "a/../../b",
                                                    "..", "a\nb", "a\u009f", std::string("a\0b", 3),
                                                    ".VendariLO/state.json", ".vendarilo", std::string(1025, 'x')}) {
        EXPECT_EQ(failure_of(manifest_path("/p", bad)),
                  "The project lists a file at a path this app will not write: " + bad);
    }
}

TEST(UniqueFolder, PassesOverAnythingThatHasTheName) {
    const TempFolder root;
    EXPECT_EQ(unique_folder(root.path(), "Demo"), root / "Demo");
    put_file(root / "Demo/Song.als", "");
    // The link leads nowhere, so a test that follows links would call the name free.
    std::filesystem::create_symlink("nowhere", root / "Demo (2)");
    EXPECT_EQ(unique_folder(root.path(), "Demo"), root / "Demo (3)");
}

TEST(MakeMeta, CreatesTheLayoutOrNamesTheMetadataFolder) {
    const TempFolder root;
    must(make_meta(root / "Demo"));
    for (const auto* const made :
         {".vendarilo/drafts", ".vendarilo/before-merge", ".vendarilo/merge", "Ableton Project Info"}) {
        EXPECT_TRUE(is_folder(root / "Demo" / made)) << made;
    }

    // A file stands where a folder has to go, so the creation fails part of the way through.
    put_file(root / "Other/.vendarilo/merge", "");
    EXPECT_THAT(failure_of(make_meta(root / "Other")),
                testing::StartsWith("Could not create " + path_text(root / "Other/.vendarilo") + ": "));
}

TEST(StateFile, ReadsWithoutItsOptionalKeysAndIsWrittenInOrder) {
    const TempFolder folder;
    const auto file = folder / ".vendarilo/state.json";
    const std::string start = R"({"schema": 2, "projectId": "p", "projectName": "Demo", "role": "owner",
                                  "setName": "Song.als", "baseVersionId": "v", "baseNumber": 3)";
    // A missing "readOnly" makes the file damaged, while the four missing "lastDraft" keys are
    // read as empty and written back as null.
    put_file(file, start + "}");
    EXPECT_THAT(failure_of(load_state(folder.path())), testing::HasSubstr("state.json is damaged: "));

    put_file(file, start + R"(, "readOnly": false})");
    must(save_state(folder.path(), must(load_state(folder.path()))));
    EXPECT_EQ(content_of(file), R"({
  "schema": 2,
  "projectId": "p",
  "projectName": "Demo",
  "role": "owner",
  "setName": "Song.als",
  "baseVersionId": "v",
  "baseNumber": 3,
  "lastDraftId": null,
  "lastDraftFp": null,
  "lastDraftPacked": null,
  "lastDraftManifest": null,
  "readOnly": false
})");
}

TEST(StateFile, LeadsFromASetToTheNearestProjectWithinThreeFolders) {
    const TempFolder root;
    must(save_state(root / "Demo", {.project_id = "p"}));
    EXPECT_EQ(must(find_project_for_set(root / "Demo/Song.als")).state.project_id, "p");
    // The folders looked at are b, a and Demo, which makes three; with c below them Demo would be
    // the fourth and is not reached.
    EXPECT_EQ(must(find_project_for_set(root / "Demo/a/b/Song.als")).folder, root / "Demo");
    EXPECT_FALSE(find_project_for_set(root / "Demo/a/b/c/Song.als"));

    // The nearer state file ends the search even though it is damaged; the project in Demo is not
    // used in its place.
    put_file(root / "Demo/a/.vendarilo/state.json", "damaged");
    EXPECT_FALSE(find_project_for_set(root / "Demo/a/Song.als"));
}

}  // namespace
}  // namespace vendarilo::test
