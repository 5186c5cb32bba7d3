#include <fcntl.h>

#include "account/sign_in.hpp"
#include "drive/actions.hpp"
#include "drive/cache.hpp"
#include "tests/drive/real_mount.hpp"

// What the drive keeps of the user's work when its program dies, and what it must not bring back.
namespace vendarilo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class KilledProgram : public RealMount {
protected:
    /// Has the mount read a file of the server's, so that the program's cache holds a copy of it.
    void read_through_the_mount(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(eventually([&] { return read_file(location / name).value_or("") == bytes; }));
    }

    /// As a program dies while writing its record: the record of the file is left empty.
    void cut_records_of(const std::string& name) {
        const auto records = records_of(name);
        ASSERT_THAT(records, testing::SizeIs(1));
        must(overwrite_file(records.front(), ""));
    }

    /// Once the drive has written back all that it kept.
    bool nothing_waits() {
        return eventually([&] { return files_below(drive::recovery_dir(app, "ann@example.com")).empty(); });
    }
};

TEST_F(KilledProgram, AnEditThatDiedOverALongerFileLeavesTheDriveMountingAndKeepsBothVersions) {
    server.put("Song.als", "the server's short set");
    const auto first = mount_drive();
    read_through_the_mount("Song.als", "the server's short set");

    const auto edit = take_of(512 << 10, 3);
    {
        const auto song = must(File::open_with(location / "Song.als", O_WRONLY | O_TRUNC));
        must(song.write_all(edit));
        ::kill(first, SIGKILL);
    }

    remounted_after(first);
    EXPECT_TRUE(is_recovered_whole("Song.als", edit));
    EXPECT_EQ(content_of(on_server / "Song.als"), "the server's short set");
}

TEST_F(KilledProgram, AFileSavedJustBeforeAKillReadsWholeThroughTheRestartedDrive) {
    const auto first = mount_drive();
    const auto take = save_and_kill(first, "Take.wav");

    // As the file browser does the moment the drive is back: it lists the folder before the upload is done.
    ASSERT_TRUE(eventually([&] {
        const auto now = programs_mounting(location);
        return now.size() == 1 && now[0] != first && is_mounted(location);
    }));
    std::ignore = folder_items(location);
    ASSERT_TRUE(reaches_the_server_somehow("Take.wav", take));
    // Where the program died before it noted what it held, the save comes back beside its name.
    const auto recovered = recovered_on_server("Take.wav");
    const Path name = recovered.empty() ? "Take.wav" : recovered.front();
    EXPECT_TRUE(eventually([&] { return read_file(location / name).value_or("") == take; }));
}

TEST_F(KilledProgram, AnUnsentFileNamedLikeTheTemporaryOfAnotherIsUploaded) {
    const auto first = mount_drive();
    must(overwrite_file(location / "Song.als", "the set"));
    ASSERT_TRUE(reaches_the_server("Song.als", "the set"));
    const auto saved = save_and_kill(first, "Song.als.tmp");
    cut_records_of("Song.als");

    remounted_after(first);
    EXPECT_TRUE(reaches_the_server_somehow("Song.als.tmp", saved))
        << testing::PrintToString(files_below(on_server)) << " " << drive.state().note.value_or("");
    EXPECT_TRUE(nothing_waits());
    EXPECT_EQ(content_of(on_server / "Song.als"), "the set");
    EXPECT_THAT(recovered_on_server("Song.als"), IsEmpty());
}

TEST_F(KilledProgram, AFileThatAnotherComputerDeletedIsNotBroughtBackUnderItsName) {
    server.put("Gone.als", "Bob's");
    const auto first = mount_drive();
    read_through_the_mount("Gone.als", "Bob's");
    ::kill(first, SIGKILL);
    cut_records_of("Gone.als");
    server.remove("Gone.als");

    remounted_after(first);
    // Nothing tells whether the copy held work of Ann's, so it goes in beside, and the note says so.
    EXPECT_TRUE(is_recovered_whole("Gone.als", "Bob's"));
    EXPECT_FALSE(path_exists(on_server / "Gone.als"));
}

TEST_F(KilledProgram, WhatWasKeptUnderOneSpellingOfTheAccountIsUploadedUnderAnother) {
    const auto take = save_and_kill(leftover_program("Ann@Example.com").child->pid(), "Take.wav");

    computer.sign_in("ann@example.com", "dev_ann");
    start_drive(drive, true);
    ASSERT_TRUE(reaches(mounted));
    EXPECT_TRUE(reaches_the_server_somehow("Take.wav", take))
        << testing::PrintToString(files_below(on_server)) << " " << drive.state().note.value_or("");
}

TEST_F(KilledProgram, WhatAnEarlierVersionKeptInAFolderNamedAfterItsSettingsIsUploaded) {
    // It told the program the account outside its settings file, which the program then named its folder after.
    const auto told_apart = [](drive::rclone::MountPlan& plan) {
        plan.remote = replace_all(plan.remote, "user = ann@example.com\n", "");
        plan.env.emplace("RCLONE_WEBDAV_USER", "ann@example.com");
    };
    const auto take = save_and_kill(leftover_program("ann@example.com", told_apart).child->pid(), "Take.wav");
    ASSERT_THAT(must(folder_items(account_folder / "vfs")), ElementsAre(testing::Ne(account_folder / "vfs/vendarilo")));

    start_drive(drive, true);
    ASSERT_TRUE(reaches(mounted));
    EXPECT_TRUE(reaches_the_server_somehow("Take.wav", take));
    EXPECT_THAT(must(folder_items(account_folder / "vfs")), ElementsAre(account_folder / "vfs/vendarilo"));
}

TEST_F(KilledProgram, ACopyWithoutItsRecordIsKept) {
    const auto first = mount_drive();
    const auto take = save_and_kill(first, "Take.wav");
    for (const auto& record : records_of("Take.wav")) must(remove_item(record));

    remounted_after(first);
    EXPECT_TRUE(is_recovered_whole("Take.wav", take));
    EXPECT_FALSE(path_exists(on_server / "Take.wav"));
}

/// Kills the program at each step of a write over a file that the server holds, while another computer deletes
/// a file that the cache holds a copy of.
class KillSweep : public KilledProgram, public testing::WithParamInterface<int> {};

/// Where the kill comes: before the writes, after half of them, or so many milliseconds after the close. The
/// program uploads a second after the close.
constexpr int at_open = -2;
constexpr int amid_the_writes = -1;

TEST_P(KillSweep, NothingIsLostTheDriveMountsAndNothingDeletedComesBack) {
    const auto old_set = take_of(256 << 10, 5);
    const auto new_set = take_of(1 << 20, 11);
    server.put("Song.als", old_set);
    server.put("Gone.als", "Bob's");
    auto program = mount_drive();
    read_through_the_mount("Song.als", old_set);
    read_through_the_mount("Gone.als", "Bob's");

    const auto kill_at = GetParam();
    bool closed = false;
    {
        auto song = must(File::open_with(location / "Song.als", O_WRONLY | O_TRUNC));
        if (kill_at == at_open) ::kill(program, SIGKILL);
        const auto half = new_set.size() / 2;
        std::ignore = song.write_all(std::string_view(new_set).substr(0, half));
        if (kill_at == amid_the_writes) ::kill(program, SIGKILL);
        closed = kill_at >= 0 && song.write_all(std::string_view(new_set).substr(half)) && song.close();
    }
    if (kill_at >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kill_at));
        ::kill(program, SIGKILL);
    }
    server.remove("Gone.als");

    remounted_after(program);
    ASSERT_TRUE(nothing_waits());
    ASSERT_TRUE(eventually([&] { return !has_unsent_record(std::nullopt); }));

    // The write-back's own upload may still be on its way once the program has marked it sent.
    if (closed) {
        EXPECT_TRUE(reaches_the_server_somehow("Song.als", new_set))
            << "the saved set is lost: " << testing::PrintToString(files_below(on_server));
    }
    const auto song = content_of(on_server / "Song.als");
    EXPECT_TRUE(song == old_set || song == new_set) << "Song.als holds " << song.size() << " bytes";
    if (song == new_set) EXPECT_TRUE(closed) << "a torn save took the place of the set";
    EXPECT_FALSE(path_exists(on_server / "Gone.als"));
    EXPECT_THAT(recovered_on_server("Gone.als"), IsEmpty());
    EXPECT_EQ(drive.state().kind, drive::MountState::Mounted);
}

INSTANTIATE_TEST_SUITE_P(AtEachStep, KillSweep,
                         testing::Values(at_open, amid_the_writes, 0, 5, 50, 900, 1000, 1100, 1500),
                         [](const testing::TestParamInfo<int>& step) {
                             if (step.param == at_open) return std::string("AtTheOpen");
                             if (step.param == amid_the_writes) return std::string("AmidTheWrites");
                             return fmt::format("{}msAfterTheClose", step.param);
                         });

}  // namespace
}  // namespace vendarilo::test
