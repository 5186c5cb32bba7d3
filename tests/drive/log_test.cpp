#include "base/posix.hpp"
#include "drive/limits.hpp"
#include "tests/drive/drive_fixture.hpp"
#include "tests/drive/logged_refusals.hpp"

namespace vendarilo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

TEST(DriveLog, TellsWhyTheProgramEnded) {
    using drive::rclone::ExitKind;
    const std::vector<std::pair<std::string, ExitKind>> cases{
        {"dial tcp\nIO error: couldn't list files: 401 Unauthorized", ExitKind::Unauthorized},
        {"HTTP error: Unauthorized", ExitKind::Unauthorized},
        {"PROPFIND /a: 4012 then: 401 no", ExitKind::Unauthorized},
        {"propfind /a: 401\r\nnext", ExitKind::Unauthorized},
        {"propfind /a: 4012", ExitKind::Other},
        {"propfind /a\nsize: 401", ExitKind::Other},
        {"read: Connection reset by peer", ExitKind::Network},
        {"", ExitKind::Other}};
    for (const auto& [log, kind] : cases) EXPECT_EQ(drive::rclone::classify_exit(log), kind) << log;
}

TEST(DriveLog, OnlyTheServicesTwoRefusalsAreLimits) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"x ERROR : A/B/ Song.als : Failed: 507 Insufficient Storage \r", "Storage full: Song.als was not uploaded|"},
        {"x ERROR : a.wav: no: One file can be 1 GB. : 413", "Too large to upload: a.wav|One file can be 1 GB."},
        {"x ERROR : a: One file can be 2: 413 Request Entity Too Large", "Too large to upload: a|One file can be 2"},
        {"x ERROR : a.wav: One file can be 1 GB.: 4130", ""},
        {"x ERROR : a.wav: the proxy says no: 413 Payload Too Large", ""},
        {"x ERROR : Attempt 1/3 failed: 507 Insufficient Storage", ""},
        {"x ERROR : Songs/: Failed: 507 Insufficient Storage", ""},
        {"x NOTICE: a.wav: Failed: 507 Insufficient Storage", ""},
        {"x ERROR : ", ""}};
    for (const auto& [line, expected] : cases) {
        const auto limit = drive::find_limit(line);
        EXPECT_EQ(limit ? limit->tray_notice() + "|" + limit->detail : "", expected) << line;
    }
}

TEST(DriveLog, ReadsEachRefusalByItsStatusAndTakesTheServersSentenceAlone) {
    for (const auto& logged : logged_refusals) {
        const auto line = replace_all(logged.line, "{location}", "/Users/ann/My Drive");
        const auto limit = drive::find_limit("2026/01/02 03:04:05 " + line);
        const auto told = limit ? limit->tray_notice() + "|" + limit->detail : "";

        std::string notice;
        if (logged.situation == Upload && logged.status == 507) notice = "Storage full: Up-507.als was not uploaded|";
        if (logged.situation == Upload && logged.status == 413 && logged.wording.body != Body::Empty) {
            notice = "Too large to upload: Up-413.als|One file can be up to 10 bytes.";
        }
        EXPECT_EQ(told, notice) << line;
        EXPECT_EQ(drive::rclone::classify_exit("dial tcp\n" + line) == drive::rclone::ExitKind::Unauthorized,
                  logged.status == 401)
            << line;
        EXPECT_EQ(drive::rclone::mentions_blocked(line), logged.status == 403) << line;
    }
}

TEST(DriveLog, ACharacterThatIsSplitBetweenTwoReadsStaysWhole) {
    const auto line = std::string(4095, 'x') + "ö";
    auto pipe = must(make_pipe());
    must(pipe.write_end.write_all(line + "\r\n\nunfinished"));
    pipe.write_end = File();

    drive::rclone::Tail tail;
    std::vector<std::string> lines;
    drive::rclone::read_error_output(pipe.read_end, tail, [&](std::string_view text) { lines.emplace_back(text); });
    EXPECT_THAT(lines, ElementsAre(line, ""));
    EXPECT_EQ(tail.text(), line + "\r\n\nunfinished");
}

TEST(DriveLog, EndlessOutputIsNotKept) {
    drive::rclone::Tail tail;
    drive::rclone::Lines lines;
    std::string chunk;
    while (chunk.size() < 4095) chunk += "€";
    for (int count = 0; count < 1001; ++count) {
        tail.append(chunk);
        ASSERT_THAT(lines.push(chunk), IsEmpty());
    }

    EXPECT_EQ(tail.text(), chunk + chunk);
    EXPECT_THAT(lines.push("\nnext\n"), ElementsAre(chunk, "next"));
}

using LimitDialogs = DriveFixture;

TEST_F(LimitDialogs, ComeAgainForANewProcessAndCanOpenTheApplication) {
    computer.dialogs.confirms = true;
    for (int process = 0; process < 2; ++process) {
        const auto watch = drive::watch_for_limits(drive, 0);
        watch("x ERROR : First.als: Failed: 507 Insufficient Storage");
        watch("x ERROR : Second.als: Failed: 507 Insufficient Storage");
    }
    computer.stop();

    const auto dialogs = computer.dialogs.messages.copy();
    ASSERT_THAT(dialogs, SizeIs(2));
    EXPECT_EQ(dialogs[0].confirm_label, "Open Vendarilo");
    EXPECT_EQ(shell.app_openings, 2);
}

}  // namespace
}  // namespace vendarilo::test
