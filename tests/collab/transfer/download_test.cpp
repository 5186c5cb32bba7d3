#include "collab/transfer/download.hpp"

#include "base/files.hpp"
#include "tests/collab/service/service_fixture.hpp"
#include "tests/support/full_disk.hpp"
#include "tests/support/refused_locks.hpp"

namespace vendarilo::test {
namespace {

using collab::transfer::Fetch;
using collab::transfer::Progress;
using standin::Fault;
using testing::ElementsAre;

class Downloading : public WithService {
protected:
    Path folder = computer.home / "Project";
    Guarded<std::vector<Progress>> reports;

    // The address ends in the content's digest, so a fault can be aimed at one file by a pattern
    // with its `sha256`.
    Fetch stored(const std::string& name, const std::string& content) {
        service.change_project(project, [&](auto& held) { held.add_blob(content); });
        const auto sha256 = digest_of(content);
        return {fmt::format("{}/storage/{}/{}", service.origin(), project, sha256), folder / name, sha256,
                content.size()};
    }

    Result<> download(const Fetch& fetch) {
        return collab::transfer::download(app, fetch.url, fetch.dest, fetch.sha256);
    }

    Result<> download_all(const std::vector<Fetch>& fetches, std::size_t workers) {
        return collab::transfer::download_all(app, fetches, workers,
                                              [&](const Progress& progress) { reports.lock()->push_back(progress); });
    }

    void await_part(const Fetch& fetch, std::size_t size) {
        // A side file that is not there yet counts as an empty FileInfo, so the poll goes on
        // instead of failing.
        ASSERT_TRUE(
            eventually([&] { return file_info(with_ending(fetch.dest, ".part")).value_or(FileInfo{}).size == size; }));
    }

    /// Lets the progress period pass until the latest report is this one.
    void await_report(const Progress& expected) {
        ASSERT_TRUE(eventually([&] {
            // Moved only while a thread sleeps for this period. Advancing at every poll could
            // carry the clock on to the point where a stalled try is given up.
            if (computer.network_clock.has_sleeper(250ms)) computer.network_clock.advance(250ms);
            const auto all = reports.copy();
            return !all.empty() && all.back() == expected;
        }));
    }
};

TEST_F(Downloading, CreatesTheFoldersAndStartsAfreshOverALeftoverSideFile) {
    const auto empty = stored("Samples/Deep/empty.wav", "");
    must(download(empty));
    EXPECT_EQ(content_of(empty.dest), "");

    const auto kick = stored("kick.wav", "kick");
    put_file(kick.dest, "old");
    // Longer than the new content, 15 bytes against 4, so appending to it or writing over its
    // start would leave a wrong file.
    put_file(folder / "kick.wav.part", "left by a crash");
    must(download(kick));
    EXPECT_EQ(content_of(kick.dest), "kick");
    EXPECT_THAT(files_below(folder), ElementsAre("Samples/Deep/empty.wav", "kick.wav"));
}

TEST_F(Downloading, NamesAsLongAsTheFileSystemTakesComeDownSideBySide) {
    // 250 letters, one more and ".wav" make 255 bytes, the usual limit for a name on Linux, so
    // ".part" cannot simply be added. The names differ only in their 251st character, so side
    // files with merely shortened names could collide.
    const auto longest = [](char last) { return std::string(250, 'x') + last + ".wav"; };
    const auto first = stored(longest('1'), "one");
    const auto second = stored(longest('2'), "two");
    must(computer.skipping_waits(10s, [&] { return download_all({first, second}, 2); }));
    EXPECT_EQ(content_of(first.dest), "one");
    EXPECT_EQ(content_of(second.dest), "two");
    EXPECT_THAT(files_below(folder), ElementsAre(longest('1'), longest('2')));
}

TEST_F(Downloading, AfterThreeFailedTriesTheDestinationIsAsItWas) {
    const auto kick = stored("kick.wav", "a new kick");
    put_file(kick.dest, "old");
    // The 404 carries the right bytes as its body, so only its status can show that the download
    // was refused.
    for (const auto& [fault, sentence] : std::vector<std::pair<Fault, std::string_view>>{
             {Fault::status(404, "a new kick"), "Storage refused the download (404)."},
             {Fault::dropped(), cannot_reach},
             {Fault::cut_body(), cannot_reach},
             {Fault::wrong_bytes(), "A file was damaged in transfer."},
         }) {
        // One fault for each of the three tries. The two pauses between them are 2 and 10 seconds
        // long, and the next round starts with no fault left over.
        service.inject(fault, {.times = 3});
        auto outcome = computer.in_background([&] { return download(kick); });
        computer.clock.elapse(2s);
        computer.clock.elapse(10s);

        EXPECT_EQ(failure_of(outcome.get()), sentence);
        EXPECT_EQ(content_of(kick.dest), "old");
        EXPECT_THAT(files_below(folder), ElementsAre("kick.wav"));
    }
}

TEST_F(Downloading, SaysWhatItCouldNotWrite) {
    const auto fails = [&](const std::string& name) {
        return failure_of(computer.skipping_waits(10s, [&] { return download(stored(name, "kick")); }));
    };
    // This one file makes both obstacles: "taken/file" cannot become a folder, and "taken" is a
    // folder that no file can replace.
    put_file(folder / "taken/file", "mine");
    EXPECT_THAT(fails("taken/file/kick.wav"),
                testing::StartsWith("Could not create " + (folder / "taken/file").native()));
    // The colon and the space belong to the sentence, not to the path. They show that the message
    // names the destination and not a side file.
    EXPECT_THAT(fails("taken"), testing::StartsWith("Could not write " + (folder / "taken: ").native()));
    EXPECT_THAT(files_below(folder), ElementsAre("taken/file"));
}

TEST_F(Downloading, GoesOnAloneOnAVolumeThatRefusesLocksAndFailsOnAnyOtherRefusal) {
    const auto kick = stored("kick.wav", "kick");
    for (const int error : {EOPNOTSUPP, ENOLCK}) {
        // Without this, the file from the round before could pass for a new download.
        std::filesystem::remove_all(folder);
        with_locks_refused(error, [&] { must(download(kick)); });
        EXPECT_EQ(content_of(kick.dest), "kick") << error;
        EXPECT_THAT(files_below(folder), ElementsAre("kick.wav")) << error;
    }

    std::filesystem::remove_all(folder);
    with_locks_refused(EIO, [&] {
        EXPECT_THAT(failure_of(download(kick)), testing::StartsWith("Could not write " + kick.dest.native()));
    });
    EXPECT_FALSE(path_exists(kick.dest));
}

class DownloadingToAFullDisk : public Downloading {
protected:
    void SetUp() override { require_root(); }
};

TEST_F(DownloadingToAFullDisk, FailsAtOnceWithTheFolderAndWhatToDo) {
    const FullDisk disk(folder);
    // The first goes into the folder that is already there, the second needs a new folder on the
    // full disk.
    for (const auto* const name : {"pad.wav", "Samples/pad.wav"}) {
        const auto pad = stored(name, std::string(64'000, 'p'));
        auto outcome = computer.in_background([&] { return download(pad); });
        // Ends on either outcome, so that a pause before another try shows up in the assertion
        // below.
        ASSERT_TRUE(eventually([&] {
            return outcome.wait_for(0s) == std::future_status::ready || computer.clock.has_sleeper(2s);
        })) << name;
        ASSERT_EQ(outcome.wait_for(0s), std::future_status::ready) << name << " is tried again";
        EXPECT_EQ(failure_of(outcome.get()), "The disk that holds " + pad.dest.parent_path().native() +
                                                 " is full: free some space on it, then try again.");
    }
    EXPECT_THAT(files_below(folder), ElementsAre(FullDisk::filler));
}

TEST_F(Downloading, AStalledTryIsCountedWhileItLivesAndThenGivenUp) {
    const auto kick = stored("kick.wav", "0123456789");
    service.inject(Fault::stalled_body());
    // Zero workers are asked for, and the file has to come down all the same.
    auto outcome = computer.in_background([&] { return download_all({kick}, 0); });
    // The stalled body stops halfway: none of one file is done, and 5 of 10 bytes are here.
    await_report({0, 1, 5, 10});

    ASSERT_TRUE(eventually([&] {
        computer.network_clock.advance(120s);
        return computer.clock.has_sleeper(2s);
    }));
    // The five bytes of the abandoned try are taken off the count again, and its side file is gone
    // before the next try starts.
    await_report({0, 1, 0, 10});
    EXPECT_THAT(files_below(folder), testing::IsEmpty());

    computer.clock.elapse(2s);
    must(outcome.get());
    EXPECT_EQ(reports.copy().back(), (Progress{1, 1, 10, 10}));
}

TEST_F(Downloading, ManyFilesShareTheWorkersConnectionsAndEachIsReported) {
    must(download_all({}, 6));
    std::vector<Fetch> fetches;
    fetches.reserve(40);
    for (int index = 10; index < 50; ++index) fetches.push_back(stored(std::to_string(index), std::to_string(index)));
    must(download_all(fetches, 6));

    for (const auto& fetch : fetches) EXPECT_EQ(content_of(fetch.dest), fetch.dest.filename());
    EXPECT_LE(service.connections(), 6);
    // One report for each of the 40 files, so the empty batch above made none. Each file holds its
    // own two-digit name, which makes 80 bytes in all.
    EXPECT_EQ(reports.copy().size(), 40U);
    EXPECT_EQ(reports.copy().back(), (Progress{40, 40, 80, 80}));
}

TEST_F(Downloading, AfterAFailureRunningFilesEndAndNoneStarts) {
    const std::vector fetches{stored("slow", "slow"), stored("bad", "bad"), stored("later", "later")};
    // The stall keeps one of the two workers busy while the other uses up its three tries on
    // "bad", so "later" is still waiting when the failure comes.
    service.inject(Fault::stalled_body(), {"*" + fetches[0].sha256});
    service.inject(Fault::status(404), {.pattern = "*" + fetches[1].sha256, .times = 3});
    auto outcome = computer.in_background([&] { return download_all(fetches, 2); });
    await_part(fetches[0], 2);
    computer.clock.elapse(2s);
    // Seen asleep before the last try is let go, so that the missing sleeper below means that the
    // thread has stopped, not that it has yet to start.
    computer.network_clock.await_sleeper(250ms);
    computer.clock.elapse(10s);

    // The reporting thread stops waiting for news once the failure is in.
    ASSERT_TRUE(eventually([&] { return service.faults_struck() == 4 && !computer.network_clock.has_sleeper(250ms); }));
    service.release();

    EXPECT_EQ(failure_of(outcome.get()), "Storage refused the download (404).");
    // The running file was allowed to finish once released, but is not reported.
    EXPECT_THAT(files_below(folder), ElementsAre("slow"));
    EXPECT_THAT(reports.copy(), testing::IsEmpty());
}

TEST_F(Downloading, DownloadsToOneDestinationTakeTurns) {
    constexpr std::size_t size = 400'000;
    std::vector<Fetch> fetches;
    fetches.reserve(24);
    // Each of the 24 contents repeats a single letter, so a file mixed from two downloads would
    // show. Which of them comes last is left open.
    for (char letter = 'a'; letter < 'y'; ++letter) fetches.push_back(stored("set.als", std::string(size, letter)));
    must(computer.skipping_waits(10s, [&] { return download_all(fetches, 6); }));

    const auto content = content_of(folder / "set.als");
    EXPECT_TRUE(content == std::string(size, content[0]));
    EXPECT_EQ(service.requests().size(), fetches.size()) << "no download spoilt another one's try";
    EXPECT_THAT(files_below(folder), ElementsAre("set.als"));
}

}  // namespace
}  // namespace vendarilo::test
