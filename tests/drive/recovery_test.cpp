/*
 * Writes copies and their records into a cache laid out as the drive program keeps it, then checks
 * which are judged sent, which are set aside, and where the rest land on the mount. The fixture
 * puts a copy below `vfs` and its record at the same path below `vfsMeta`. `set_aside` moves what
 * is not surely sent into a folder named after the time, and `write_back` brings it from there to
 * the mount. Tests therefore call `cached`, `set_aside` and `write_back` in that order, and ask
 * for `stamp` in between, while such a folder exists.
 */
#include "drive/recovery.hpp"

#include "base/files.hpp"
#include "drive/unsent_files.hpp"
#include "tests/support/expect.hpp"
#include "tests/support/temp_folder.hpp"

namespace vendarilo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A record as the drive program writes it.
std::string record(bool dirty, std::uint64_t size, std::string_view ranges, std::string_view base = "") {
    // Doubled braces come out as single ones. The ranges go in as raw JSON, so that a test can
    // pass `null` or a list, and `base` becomes the fingerprint.
    return fmt::format(R"({{"ModTime": "2026-01-02T03:04:05Z", "ATime": "2026-01-02T03:04:05Z", "Size": {},)"
                       R"( "Rs": {}, "Fingerprint": "{}", "Dirty": {}}})",
                       size, ranges, base, dirty);
}

TEST(CopyRecords, OnlyARecordThatCoversItsCopyVouchesForIt) {
    struct Case {
        const char* what;
        std::optional<std::string> text;
        drive::CopyRecord::State state;
    };
    // Each size is held against a copy of four bytes. In "unsent, whole" the ranges 2 to 4 and 0
    // to 3 are out of order and overlap, yet together they cover 0 to 4. With a gap, byte 1 is in
    // no range. A record that says sent needs no such cover, even when its size differs from the
    // copy's.
    const std::vector<Case> cases = {
        {"sent", record(false, 0, "null"), drive::CopyRecord::Sent},
        {"sent, partly cached", record(false, 9, R"([{"Pos": 0, "Size": 1}])"), drive::CopyRecord::Sent},
        {"unsent, whole", record(true, 4, R"([{"Pos": 2, "Size": 2}, {"Pos": 0, "Size": 3}])"),
         drive::CopyRecord::Unsent},
        {"unsent at the truncate", record(true, 0, "null"), drive::CopyRecord::Unvouched},
        {"unsent with no ranges", record(true, 4, "null"), drive::CopyRecord::Unvouched},
        {"unsent with a gap", record(true, 4, R"([{"Pos": 0, "Size": 1}, {"Pos": 2, "Size": 2}])"),
         drive::CopyRecord::Unvouched},
        {"unsent, of another size", record(true, 5, R"([{"Pos": 0, "Size": 5}])"), drive::CopyRecord::Unvouched},
        {"cut short", R"({"ModTime": "2026-)", drive::CopyRecord::Unvouched},
        {"empty", "", drive::CopyRecord::Unvouched},
        {"without its mark", R"({"Size": 4})", drive::CopyRecord::Unvouched},
        {"missing", std::nullopt, drive::CopyRecord::Unvouched},
    };
    TempFolder folder;
    put_file(folder / "copy", "take");
    for (const auto& [what, text, state] : cases) {
        // Without this the "missing" case would find the record of the case before it. The first
        // round has nothing to remove, hence the ignored result.
        std::ignore = remove_item(folder / "record");
        if (text) put_file(folder / "record", *text);
        EXPECT_EQ(drive::judge_copy(folder / "record", folder / "copy").state, state) << what;
    }
}

class Recovery : public testing::Test {
protected:
    /// A copy in the drive program's cache, in a folder of the drive named as this version names it unless told.
    void cached(const std::string& path, std::string_view bytes, std::optional<std::string> its_record,
                const std::string& drive_folder = "vendarilo") {
        // Without a record only the copy is written, as if the program had died before it noted
        // anything.
        put_file(account / "vfs" / drive_folder / path, bytes);
        if (its_record) put_file(account / "vfsMeta" / drive_folder / path, *its_record);
    }

    // An unsent record with one range from 0 to the copy's length, so the copy is vouched for. An
    // empty `base` stands for a file that the drive did not have yet.
    std::string whole(std::string_view bytes, std::string_view base = "") {
        return record(true, bytes.size(), fmt::format(R"([{{"Pos": 0, "Size": {}}}])", bytes.size()), base);
    }

    void set_aside(WallTime at) { drive::set_aside_unsent(account, recovery, at); }

    std::vector<std::string> write_back() {
        return drive::write_back(recovery, mount, [] { return true; });
    }

    /// The folder's name for a time, which the copies' new names carry.
    std::string stamp() const { return must(folder_items(recovery)).front().filename().native(); }

    TempFolder home;
    Path account = home / "vfs/0123456789abcdef";
    Path recovery = home / "recovered/0123456789abcdef";
    Path mount = home / "drive";
    // A fixed time, 57 times 365 days after the clock's epoch, so the folder names do not depend
    // on when the test runs.
    WallTime now = WallTime(std::chrono::hours(24 * 365 * 57));
};

TEST_F(Recovery, TheProgramStartsWithNothingButSentCopiesAndEveryOtherWaitsOutsideIt) {
    cached("Songs/Sent.als", "sent", record(false, 4, R"([{"Pos": 0, "Size": 4}])"));
    cached("Songs/Unsent.als", "unsent", whole("unsent"));
    cached("Torn.als", "torn", record(true, 0, "null"));
    cached("Loose.als", "loose", std::nullopt);
    cached("Old.als", "from an older version", whole("from an older version"), "vendarilo{ab12C}");
    cached("OldSent.als", "old", record(false, 3, "null"), "vendarilo{ab12C}");

    set_aside(now);
    // Only the sent copy in the folder of this version's name stays, with its record.
    // `OldSent.als` appears in neither list: it was sent, so it is dropped rather than set aside.
    EXPECT_THAT(files_below(account), ElementsAre("vfs/vendarilo/Songs/Sent.als", "vfsMeta/vendarilo/Songs/Sent.als"));
    // The drive's folder name is left out of the new paths, so a copy from `vendarilo{ab12C}`
    // waits beside the others. `Loose.als` came without a record and gets none here.
    EXPECT_THAT(files_below(recovery),
                testing::UnorderedElementsAre(stamp() + "/vfs/Loose.als", stamp() + "/vfs/Old.als",
                                              stamp() + "/vfs/Songs/Unsent.als", stamp() + "/vfs/Torn.als",
                                              stamp() + "/vfsMeta/Old.als", stamp() + "/vfsMeta/Songs/Unsent.als",
                                              stamp() + "/vfsMeta/Torn.als"));
    EXPECT_EQ(content_of(recovery / stamp() / "vfs/Torn.als"), "torn");

    // Nothing more to set aside makes no folder; a second start in the same second makes one of its own.
    set_aside(now);
    cached("Again.als", "again", std::nullopt);
    set_aside(now);
    EXPECT_THAT(must(folder_items(recovery)), ElementsAre(recovery / stamp(), recovery / (stamp() + " 2")));
}

TEST_F(Recovery, APartOfACopyThatWasBeingWrittenBackIsDroppedButAWholeSaveIsKept) {
    cached("Song.als", "the whole take", std::nullopt);
    set_aside(now);
    // Taken while there is just one folder, because the names below must carry this first time
    // even after the second one exists.
    const auto first = stamp();

    // The program died while the copy went back: what it holds of it is only a part.
    cached("Song.als", "the who", record(true, 0, "null"));
    // A save written whole is the user's, however much of the other it holds.
    const auto beside = path_text(drive::recovered_name("Song.als", first));
    cached(beside, "the", whole("the"));
    // A second later, so this round gets a folder name of its own.
    set_aside(now + 1s);
    EXPECT_THAT(files_below(account), IsEmpty());
    // "the who" begins "the whole take" and its record does not vouch for it, so it is dropped.
    // "the" begins it as well, but its record covers all three bytes, so it is kept with that
    // record.
    EXPECT_THAT(files_below(recovery), ElementsAre(first + "/vfs/Song.als", testing::EndsWith("/vfs/" + beside),
                                                   testing::EndsWith("/vfsMeta/" + beside)));
}

TEST_F(Recovery, ACopyTakesThePlaceOfItsFileOnlyWhereItsUploadWouldHave) {
    // Size and modification time of the file that an edit started from. It fits the five bytes of
    // "older" with the time set below, and so tells whether the drive's file is still the same.
    const std::string unchanged_base = "5,2026-01-02 03:04:05 +0000 UTC,";
    cached("Same.als", "same", std::nullopt);
    cached("New.als", "new", whole("new"));
    cached("Edited.als", "edited", whole("edited", unchanged_base));
    cached("Changed.als", "mine", whole("mine", unchanged_base));
    cached("Deleted.als", "mine", whole("mine", unchanged_base));
    cached("Taken.als", "mine", whole("mine"));
    cached("NewTorn.als", "new but torn", record(true, 0, "null"));
    cached("Songs/Torn.als", "torn", record(true, 0, "null", unchanged_base));
    cached("Songs/Cut.als", "cut", R"({"ModTime": ")");
    set_aside(now);
    // Read before the write-back empties the recovery folder, and needed at once to name the file
    // that stands in the way.
    const auto at = stamp();

    put_file(mount / "Same.als", "same");
    for (const auto* const name : {"Edited.als", "Changed.als", "Songs/Torn.als"}) {
        put_file(mount / name, "older");
        std::filesystem::last_write_time(mount / name,
                                         std::filesystem::file_time_type::clock::from_sys(
                                             std::chrono::sys_days{std::chrono::January / 2 / 2026} + 3h + 4min + 5s));
    }
    // "Bob's" has five bytes like "older", so the size still fits the fingerprint and only the new
    // modification time gives the change away.
    put_file(mount / "Changed.als", "Bob's");
    put_file(mount / "Taken.als", "Bob's new file");
    put_file(mount / path_text(drive::recovered_name("Taken.als", at)), "in the way");

    const auto beside = [&](const char* name, int number = 1) {
        return path_text(drive::recovered_name(name, at, number));
    };
    // The result names just the copies that could not take their own place. `Same.als` is missing
    // because the drive already holds its bytes. `New.als` and `NewTorn.als` found their names
    // free and their records name no base. `Deleted.als` had a base that is gone, and
    // `Songs/Torn.als` is not vouched for, so even an unchanged file is not replaced by it.
    EXPECT_THAT(write_back(),
                testing::UnorderedElementsAre(beside("Changed.als"), beside("Deleted.als"), beside("Taken.als", 2),
                                              beside("Songs/Torn.als"), beside("Songs/Cut.als")));
    EXPECT_EQ(content_of(mount / "New.als"), "new");
    EXPECT_EQ(content_of(mount / "Edited.als"), "edited");
    EXPECT_EQ(content_of(mount / "Changed.als"), "Bob's");
    EXPECT_EQ(content_of(mount / beside("Changed.als")), "mine");
    EXPECT_FALSE(path_exists(mount / "Deleted.als"));
    // The name with the time was taken too, so the copy moved on to number 2 and left this file
    // alone.
    EXPECT_EQ(content_of(mount / beside("Taken.als")), "in the way");
    EXPECT_EQ(content_of(mount / beside("Taken.als", 2)), "mine");
    EXPECT_EQ(content_of(mount / "NewTorn.als"), "new but torn");
    EXPECT_EQ(content_of(mount / "Songs/Torn.als"), "older");
    EXPECT_EQ(content_of(mount / beside("Songs/Torn.als")), "torn");
    EXPECT_FALSE(path_exists(mount / "Songs/Cut.als"));
    EXPECT_EQ(content_of(mount / "Same.als"), "same");
    // What has been written is removed from the recovery folder, so the next mount does not write
    // it again.
    EXPECT_THAT(files_below(recovery), IsEmpty());
    EXPECT_EQ(beside("Songs/Torn.als"), "Songs/Torn (recovered " + at + ").als");
}

TEST_F(Recovery, WhatCouldNotBeWrittenWaitsForTheNextMount) {
    cached("Song.als", "mine", std::nullopt);
    set_aside(now);
    // With a plain file at the mount's path no folder or file can be created below it, so each
    // write fails.
    put_file(mount, "a file where the drive's folder should be");
    EXPECT_THAT(write_back(), IsEmpty());
    EXPECT_THAT(files_below(recovery), ElementsAre(stamp() + "/vfs/Song.als"));
}

}  // namespace
}  // namespace vendarilo::test
