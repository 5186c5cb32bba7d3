/*
 * Checks small helpers that other code builds on: stamps, ids, path comparison and the events sent
 * to the page. The tests share no state, and those that need an application make a Computer of
 * their own, whose clock they can set and whose page keeps the events it received.
 */
#include "collab/store/util.hpp"

#include <set>

#include "collab/events/page_events.hpp"
#include "tests/support/computer.hpp"

namespace vendarilo::test {
namespace {

using namespace collab::util;
using namespace collab::events;
using testing::ElementsAre;

constexpr WallTime end_of_january{1738367999042ms};

TEST(Stamps, KeepRisingWhenTheClockStandsStillOrGoesBack) {
    Computer computer;
    computer.clock.set_wall_time(end_of_january + 900us);
    EXPECT_EQ(new_stamp(computer.app), "20250131T235959.042Z");
    EXPECT_EQ(new_stamp(computer.app), "20250131T235959.043Z");
    // The clock's own time would now sort before the stamps already given, so the last one is
    // raised by a millisecond, from .043 to .044.
    computer.clock.set_wall_time(end_of_january - 24h);
    EXPECT_EQ(new_stamp(computer.app), "20250131T235959.044Z");
    // The clock is ahead again and is followed again; the added second carries 23:59:59 into
    // February.
    computer.clock.set_wall_time(end_of_january + 1s);
    EXPECT_EQ(new_stamp(computer.app), "20250201T000000.042Z");
}

TEST(Stamps, AreUniqueAcrossThreads) {
    Computer computer;
    const auto take_stamps = [&] {
        std::set<std::string> stamps;
        for (int count = 0; count < 500; ++count) stamps.insert(new_stamp(computer.app));
        return stamps;
    };
    auto others = computer.in_background(take_stamps);
    auto stamps = take_stamps();
    // Merging leaves out what the set already has, so a stamp taken by both threads would bring
    // the total below 1000.
    stamps.merge(others.get());
    EXPECT_EQ(stamps.size(), 1000);
}

TEST(Ids, AreShortRunsOfLettersDigitsAndHyphens) {
    for (const auto& id : std::vector<std::string>{"a", "Az-09", std::string(64, 'x')})
        EXPECT_EQ(must(check_id(id)), id);
    for (const auto& id : std::vector<std::string>{"", std::string(65, 'x'), "a b", "..", "a/b", "a?b", "é"}) {
        EXPECT_EQ(failure_of(check_id(id)), "That id is not valid.") << id;
    }
}

TEST(PathKeys, IgnoreTrailingSlashesAndNothingElse) {
    EXPECT_TRUE(same_path("/Music/Song", "/Music/Song//"));
    EXPECT_FALSE(same_path("/Music/Song", "/Music/song"));
    EXPECT_FALSE(same_path("/Music/Song", "/Music/./Song"));
}

TEST(PageEvents, CarryOnlyTheKeysOfTheirKind) {
    Computer computer;
    // Both events go out under the same name, and only the download carries byte counts.
    emit_progress(computer.app, "p1", "upload", 2, 3);
    emit_download(computer.app, "p1", 1, 4, 10, 40);
    // An error without a project still has the "projectId" key, with null as its value.
    emit_error(computer.app, std::nullopt, "open_in_live", "No.");

    EXPECT_THAT(computer.page.received("collab://progress"),
                ElementsAre(json(R"({"projectId": "p1", "step": "upload", "done": 2, "total": 3})"),
                            json(R"({"projectId": "p1", "step": "download", "done": 1, "total": 4,
                                     "bytesDone": 10, "bytesTotal": 40})")));
    EXPECT_THAT(computer.page.received("collab://error"),
                ElementsAre(json(R"({"projectId": null, "code": "open_in_live", "message": "No."})")));
}

}  // namespace
}  // namespace vendarilo::test
