#include "drive/watcher.hpp"

#include "tests/drive/running_drive.hpp"

namespace vendarilo::test {
namespace {

using standin::Fault;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* unreachable = "Cannot reach Vendarilo. Retrying.";
constexpr const char* blocked = "Vendarilo's server blocked the drive. Try again later.";

/// A watcher that has made its first poll and waits for the next.
class Watcher : public RunningDrive {
protected:
    Watcher() {
        app.config.drive_origin = feed.origin() + "/";
        // Queued before the watcher starts, so that its first poll finds an answer. The cursor
        // holds characters that the next request must escape: a+/= goes out as a%2B%2F%3D.
        feed.inject(Fault::status(200, "cursor a+/=\nBefore the mount\n"));
        drive::spawn_watcher(drive, {generation, run.id, {"ann@example.com", "dev_ann"}, run.rc});
        clock.await_sleeper(pause);
    }

    /// Lets the next poll happen, and gives the drive's note after it.
    std::optional<std::string> poll(Fault answer, Duration next_pause = 2s) {
        // The answer must be queued before the clock moves, since the move may wake the watcher at
        // once. The clock moves by the old pause and the wait is for the new one: poll(403, 30s)
        // moves 2 s and awaits a 30 s sleep, and the next poll moves those 30 s.
        feed.inject(std::move(answer));
        clock.advance(std::exchange(pause, next_pause));
        clock.await_sleeper(pause);
        return drive.state().note;
    }

    std::string last_target() const { return feed.requests().back().target; }

    std::vector<Json> forgotten() const {
        std::vector<Json> bodies;
        for (const auto& request : remote_control.requests("POST /vfs/forget")) bodies.push_back(request.json());
        return bodies;
    }

    // The order of these members matters: feed_waits_ is built from feed, and feed_judge_ from
    // feed_waits_.
    standin::HttpServer feed;
    Standstill feed_waits_{feed.threads(), {{"change feed's clock", &feed.clock(), false}}};
    VainWaitJudge feed_judge_{feed_waits_};
    Duration pause = 2s;
};

TEST_F(Watcher, HasTheProgramForgetWhatChangedSinceTheFirstPoll) {
    EXPECT_EQ(last_target(), "/drive/dav/changes/me?since=");
    EXPECT_EQ(feed.requests().back().header("authorization"), basic_auth("ann@example.com", "dev_ann"));

    // The carriage returns and the blank line go, but the spaces around Inbox belong to its name.
    // The unfinished last line counts too.
    poll(Fault::status(200, "cursor 2\r\nSongs/a=b\r\n\r\n Inbox \nreset.als"));
    EXPECT_EQ(last_target(), "/drive/dav/changes/me?since=a%2B%2F%3D");
    poll(Fault::status(200, "cursor 3\n\n"));
    // A line that is just "reset" empties the whole request, so Songs is not named; reset.als
    // above is an ordinary path.
    poll(Fault::status(200, "cursor 4\nSongs\n\nreset\n"));
    EXPECT_EQ(last_target(), "/drive/dav/changes/me?since=3");
    poll(Fault::status(200, "cursor 5\n/\n"));

    EXPECT_THAT(forgotten(), ElementsAre(json(R"({"dir": "Songs/a=b", "dir2": " Inbox ", "dir3": "reset.als"})"),
                                         json("{}"), json("{}")));
}

TEST_F(Watcher, AsksAgainForChangesThatTheProgramMissed) {
    remote_control.inject(Fault::status(500));
    EXPECT_EQ(poll(Fault::status(200, "cursor 2\nSongs")), std::nullopt);
    // The cursor stayed where it was because the forget call failed, so the same changes are asked
    // for again.
    poll(Fault::status(200, "cursor 2\nSongs"));
    EXPECT_EQ(last_target(), "/drive/dav/changes/me?since=a%2B%2F%3D");
    poll(Fault::status(200, "cursor 2"));
    EXPECT_EQ(last_target(), "/drive/dav/changes/me?since=2");
}

TEST_F(Watcher, TheFifthFailureInARowIsNotedUntilAPollSucceeds) {
    for (const auto& failure : {Fault::status(500, "cursor 2\n/"), Fault::status(200, "cursor  \n/"),
                                Fault::status(200, "<html>\n/"), Fault::dropped()}) {
        EXPECT_EQ(poll(failure), std::nullopt);
    }
    // The route supplies a well-formed answer for the fault to cut short. Its cursor and path must
    // not be used, although both could be read.
    feed.route("GET", "/*", [](const standin::Request&) { return standin::Response{.body = "cursor 2\nSongs/Long"}; });
    EXPECT_EQ(poll(Fault::cut_body()), unreachable);
    EXPECT_THAT(forgotten(), IsEmpty());

    EXPECT_EQ(poll(Fault::status(200, "cursor 2")), std::nullopt);
    // The success before this set the count of failures back, so this one is the first of a new
    // row.
    EXPECT_EQ(poll(Fault::status(500)), std::nullopt);
}

TEST_F(Watcher, OnePollThatTimesOutIsNotedAtOnce) {
    feed.inject(Fault::silence());
    clock.advance(2s);
    // The first fault struck is the constructor's answer, the second this silence. Only then is
    // the request under way, so that the ten seconds count against it.
    ASSERT_TRUE(eventually([&] { return feed.faults_struck() == 2; }));
    clock.advance(10s);
    computer.network_clock.advance(10s);

    clock.await_sleeper(2s);
    EXPECT_EQ(drive.state().note, unreachable);
}

TEST_F(Watcher, ABlockedDriveIsAskedRarelyUntilAPollSucceeds) {
    EXPECT_EQ(poll(Fault::status(403), 30s), blocked);
    // Another kind of failure neither replaces the note nor shortens the pause; only the success
    // below does both.
    EXPECT_EQ(poll(Fault::status(500), 30s), blocked);
    EXPECT_EQ(poll(Fault::status(200, "cursor 2")), std::nullopt);
}

TEST_F(Watcher, ARejectedTokenGoesToTheShell) {
    feed.inject(Fault::status(401));
    clock.advance(2s);
    ASSERT_TRUE(eventually([&] { return shell.was_rejected(); }));
    EXPECT_EQ(shell.rejection.copy()->token, "dev_ann");
}

TEST_F(Watcher, AnAnswerThatComesAfterItsProgramEndedIsDropped) {
    feed.route("GET", "/*", [&](const standin::Request&) {
        // Ends the run while its request is still being answered, so the 401 arrives for a run
        // that is over.
        drive.end_run(generation);
        return standin::Response{.status = 401};
    });
    clock.advance(2s);
    ASSERT_TRUE(eventually([&] { return !computer.tool_calls("umount").empty(); }));

    // With the network's clock still running, the watcher gets its answer before it is joined.
    clock.stop();
    app.threads.join_all();
    EXPECT_FALSE(shell.was_rejected());
}

}  // namespace
}  // namespace vendarilo::test
