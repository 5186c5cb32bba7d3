/*
 * Removes one account's cache folder and old trash below a root, and checks what has to survive:
 * other accounts' folders, work that was never uploaded, and whatever a link points to. The
 * fixture puts one file outside the root and one in a second account's folder, and the tests look
 * for these afterwards. An account's folder is moved aside under a trash name where possible, and
 * purging deletes trash folders that were left behind.
 */
#include "drive/cache.hpp"

#include <unistd.h>

#include "base/files.hpp"
#include "tests/support/expect.hpp"
#include "tests/support/temp_folder.hpp"

namespace vendarilo::test {
namespace {

using testing::ElementsAre;

class DriveCache : public testing::Test {
protected:
    DriveCache() {
        put_file(home / "music/Song.als", "the only copy");
        put_file(bobs / "file", "");
    }

    void remove_anns() {
        Threads threads;
        drive::remove_account_cache(threads, root, "ann@example.com");
    }

    // The order matters: each path is built from the members above it, and the constructor's body
    // then writes files below them.
    TempFolder home;
    Path root = home / "vfs";
    Path anns = drive::account_cache_dir(root, "ann@example.com");
    Path bobs = drive::account_cache_dir(root, "bob@example.com");
};

TEST_F(DriveCache, AFolderIsNamedAfterTheAccountHoweverItIsSpelled) {
    // Outer blanks, the line break and capitals, also beyond ASCII, make no difference. Deriving
    // the name in another way would lose sight of the folder that an account already has.
    EXPECT_EQ(drive::account_dir_name(" JÖRG@Example.com\n"), "96949592d14b07f4");
}

TEST_F(DriveCache, OnlyThatAccountsFolderGoesEvenWhenItCannotBeMovedAside) {
    put_file(anns / "deep/file", "");
    remove_anns();
    EXPECT_THAT(must(folder_items(root)), ElementsAre(bobs));

    // A plain file takes the very name that the folder would be moved to, built from the folder's
    // name and this process's id. The folder has to go all the same.
    const auto in_the_way = root / fmt::format(".trash-{}-{}", anns.filename().native(), ::getpid());
    put_file(in_the_way, "");
    put_file(anns / "file", "");
    remove_anns();
    EXPECT_THAT(must(folder_items(root)), ElementsAre(in_the_way, bobs));
}

TEST_F(DriveCache, WhatWasNeverUploadedStaysWithTheAccount) {
    const auto record = [](bool dirty) {
        return fmt::format(R"({{"Size": 4, "Rs": [{{"Pos": 0, "Size": 4}}], "Fingerprint": "", "Dirty": {}}})", dirty);
    };
    // Records and copies lie in two parallel trees, and a file has the same relative path in both.
    const Path records = anns / "vfsMeta/vendarilo{x}";
    const Path copies = anns / "vfs/vendarilo{x}";
    put_file(records / "Songs/Take.als", record(true));
    put_file(copies / "Songs/Take.als", "take");
    // Its record says that nothing is unsent, so record and copy both go.
    put_file(records / "Songs/Old.als", record(false));
    put_file(copies / "Songs/Old.als", "old");
    // A record that cannot be parsed does not prove that the copy was sent, so both stay. The same
    // holds for the copy below that has no record at all.
    put_file(records / "Damaged.als", "{");
    put_file(copies / "Damaged.als", "?");
    put_file(copies / "Other/Loose.als", "");
    std::filesystem::create_symlink(home / "music", copies / "Songs/Linked");

    remove_anns();
    EXPECT_THAT(files_below(anns), ElementsAre("vfs/vendarilo{x}/Damaged.als", "vfs/vendarilo{x}/Other/Loose.als",
                                               "vfs/vendarilo{x}/Songs/Take.als", "vfsMeta/vendarilo{x}/Damaged.als",
                                               "vfsMeta/vendarilo{x}/Songs/Take.als"));
    EXPECT_EQ(content_of(home / "music/Song.als"), "the only copy");
    EXPECT_TRUE(path_exists(bobs / "file"));
}

TEST_F(DriveCache, ALinkIsNeverFollowed) {
    // Here the account's folder is itself a link. It is left in place, and so is what it points
    // to.
    std::filesystem::create_symlink(home / "music", anns);
    std::filesystem::create_symlink(bobs, root / ".trash-link");
    // A real trash folder is deleted with the link inside it, but not the folder behind that link.
    // The link and the plain file with trash names stay.
    put_file(root / ".trash-old-1/file", "");
    std::filesystem::create_symlink(home / "music", root / ".trash-old-1/link");
    put_file(root / ".trash-", "");

    remove_anns();
    drive::purge_trash(root);

    EXPECT_EQ(content_of(home / "music/Song.als"), "the only copy");
    EXPECT_TRUE(path_exists(bobs / "file"));
    EXPECT_THAT(must(folder_items(root)),
                testing::UnorderedElementsAre(anns, bobs, root / ".trash-link", root / ".trash-"));
}

TEST_F(DriveCache, NothingOutsideTheRootIsSafeToDelete) {
    std::filesystem::create_symlink(root, home / "linked");
    must(create_folder(home / "vfs2"));

    // The root may be given through a link: the target still counts as inside it.
    EXPECT_TRUE(drive::is_safe_to_delete(home / "linked", bobs));
    // "vfs2" begins with the same letters as "vfs", so comparing the paths as text would let it
    // pass. "bobs/.." is the root itself, which is refused as well.
    for (const auto& target : {root, bobs / "..", root / "../music", home / "vfs2", home.path()}) {
        EXPECT_FALSE(drive::is_safe_to_delete(root, target)) << target;
    }
}

}  // namespace
}  // namespace vendarilo::test
