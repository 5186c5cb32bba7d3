/*
 * Checks what follows when a live session ends: the page is told, the end is recorded beside the
 * set, and after a pause the work becomes a version in main. EachEnd runs the same checks over a
 * table of ways to end, and Ending covers the cases in which the version has to wait, is made late
 * or must not replace the head. Threads wait on a manual clock, so a test has to move time before
 * a version can appear.
 */
#include "collab/live_session/ending.hpp"

#include "base/files.hpp"
#include "collab/autosave/autosave.hpp"
#include "collab/flows/get_changes.hpp"
#include "collab/flows/undo.hpp"
#include "collab/live_session/automatic_share.hpp"
#include "collab/state/key_press.hpp"
#include "tests/collab/live_session/live_studio.hpp"

namespace vendarilo::test {
namespace {

using testing::SizeIs;

// One way for a session to end, with the error the page must show and the two effects that differ
// between the ways.
struct WayToEnd {
    std::string name;
    std::function<void(Musician&, const std::string& project)> end;
    Json error;
    // False where the script cannot be told because Live has gone, or need not be because it was
    // the one to leave.
    bool tells_script;
    // False only when Live has closed, since nothing is left that could save the set.
    bool owes_save;
};

const std::vector<WayToEnd> ways_to_end{
    {"ThePageLeaves", [](Musician& who, const auto& project) { live_session::leave(who.collab, project); }, nullptr,
     true, true},
    {"LiveCloses", [](Musician& who, const auto&) { who.live.disconnect(); }, "live_closed", false, false},
    {"LiveRestarts", [](Musician& who, const auto&) { must(who.live.load(who.set_path())); }, "live_restarted", true,
     true},
    {"LiveHasAnotherSet", [](Musician& who, const auto&) { must(who.live.save_as(who.home / "Other.als")); },
     "set_changed", true, true},
    {"TheScriptLeaves",
     [](Musician& who, const auto&) {
         who.live.script().send("session_state", {{"state", "left"}, {"error", "gone"}});
     },
     "gone", false, true},
};

class EachEnd : public LiveStudio, public testing::WithParamInterface<WayToEnd> {};

TEST_P(EachEnd, IsShownRecordedAndFollowedByAVersion) {
    const auto& way = GetParam();
    go_live(ann);
    ann.save("Bass", "made together");
    EXPECT_EQ(must(collab::live_work(ann.folder())).ended, std::nullopt);

    way.end(ann, project);
    await_shown(ann, "state", "left");
    EXPECT_EQ(member(shown(ann), "error"), way.error);
    EXPECT_EQ(member(shown(ann), "peers"), Json::array());
    EXPECT_FALSE(collab::current_session(ann.collab, project));
    // The exchange also takes the owed save away. Left in place, it would hold back the version
    // that is expected 15 s later.
    EXPECT_EQ(ann.collab.OWED.exchange({}).has_value(), way.owes_save);
    // After a disconnect there is no script whose messages could be counted.
    if (ann.collab.live.connected()) EXPECT_THAT(sent(ann, "session_end"), SizeIs(way.tells_script ? 1 : 0));

    const auto work = must(collab::live_work(ann.folder()));
    EXPECT_EQ(work.fp, ann.set().fingerprint());
    // The clock has not moved since the end, so the two times are exactly equal.
    EXPECT_EQ(work.ended, iso(ann.clock.wall_time()));
    EXPECT_TRUE(work.alone);

    ann.clock.elapse(15s);
    ASSERT_TRUE(eventually([&] { return head().number == 2; }));
    EXPECT_EQ(head().note, "Live work, saved automatically");
    EXPECT_EQ(set_of(head()).outline(), "Bass: made together, Drums: four");
}

// GoogleTest puts these names into the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ending, EachEnd, testing::ValuesIn(ways_to_end),
                         [](const auto& way) { return way.param.name; });

class Ending : public LiveStudio {
protected:
    void leave() { live_session::leave(ann.collab, project); }

    /// The save at the end of a session of the last minute, run to its end.
    void save_at_end() {
        const auto now = ann.clock.wall_time();
        const auto thread = live_session::save_at_end(ann.collab, project, iso(now - 1min), iso(now));
        ann.clock.elapse(15s);
        thread.join();
    }
};

TEST_F(Ending, IsNotCausedByAnotherProjectOrByTheSameSet) {
    go_live(ann);
    live_session::leave(ann.collab, "another-project");
    live_session::on_live_changed(ann.collab);
    EXPECT_TRUE(collab::live_set(ann.collab, project));
}

TEST_F(Ending, ASessionThatNeverWasLiveLeavesNothingBehind) {
    // The silent script never confirms the session, so it is joined but never becomes live.
    // Leaving then records no work and owes no save.
    join_with_silent_script(ann);
    leave();
    EXPECT_EQ(member(shown(ann), "state"), "left");
    EXPECT_FALSE(path_exists(collab::live_work_file(ann.folder())));
    EXPECT_FALSE(ann.collab.OWED.copy());
}

TEST_F(Ending, DoesNotTakeOverTheFingerprintOfAnEarlierSession) {
    // Bob is in the session first, so Ann's work does not count as done alone. Her record must
    // begin afresh instead of carrying over "old".
    go_live(bob);
    put_file(collab::live_work_file(ann.folder()), R"({"fp": "old", "since": "2020-01-01T00:00:00.000Z"})");
    go_live(ann);
    leave();
    const auto work = must(collab::live_work(ann.folder()));
    EXPECT_EQ(work.fp, "");
    EXPECT_FALSE(work.alone);
}

TEST_F(Ending, TheVersionWaitsForTheOwedSaveAndHoldsItsEdits) {
    go_live(ann);
    // The edit exists only in Live, so leaving owes a save and the version has to wait for it.
    ann.live.edit_track("Keys", "not saved yet");
    leave();
    ann.clock.elapse(15s);
    ann.clock.elapse(1s);
    // After the first 15 s the thread looks once a second whether the save is still owed.
    ann.clock.await_sleeper(1s);

    collab::autosave::History history;
    // One autosave step, made by hand, writes the owed set. The next look sees that, and the
    // thread sleeps another 4 s before it makes the version.
    collab::autosave::tick(ann.collab, history);
    ann.clock.advance(1s);
    ann.clock.await_sleeper(4s);
    EXPECT_EQ(head().number, 1);
    ann.clock.advance(4s);
    ASSERT_TRUE(eventually([&] { return head().number == 2; }));
    EXPECT_EQ(set_of(head()).outline(), "Bass: C G, Drums: four, Keys: not saved yet");
}

TEST_F(Ending, TheVersionIsMadeAfterAllWhenTheOwedSaveNeverComes) {
    ann.save("Bass", "D A");
    collab::set_owed(ann.collab, ann.set_path());
    const auto began = ann.clock.now();
    const auto thread = live_session::save_at_end(ann.collab, project, "", "");
    ASSERT_TRUE(ann.clock.skip_waits_until(15s, [&] { return thread.finished(); }));
    // With the waits seen in the test above, this is 15 s at first, 120 looks of 1 s for the save,
    // and 4 s at the end.
    EXPECT_EQ(ann.clock.now() - began, 139s);
    EXPECT_EQ(head().number, 2);
}

TEST_F(Ending, NoVersionIsMadeInANewSessionOrPastTheReviewFlow) {
    // A new session is already being joined here, and the set has a saved change, so only that
    // session can hold the version back. After leave(), the review flow is the one obstacle.
    join_with_silent_script(ann);
    ann.save("Bass", "D A");
    save_at_end();
    EXPECT_EQ(head().number, 1);

    leave();
    service.set_review_flow(project, true);
    save_at_end();
    EXPECT_EQ(head().number, 1);
}

TEST_F(Ending, AHeadFromOutsideTheSessionIsNotReplaced) {
    ann.save("Bass", "made together");
    // The session ends at the clock's present time, so a version dated 5 s later comes from
    // outside it. Ann's work is then stored as a "kept" version instead of becoming the head.
    service.set_time(ann.clock.wall_time() + 5s);
    const auto outsiders = seed_version(bob, song_with_bass("made elsewhere"));
    save_at_end();
    EXPECT_EQ(head().id, outsiders.id);
    EXPECT_THAT(service.project(project).versions_of_kind("kept"), SizeIs(1));
}

TEST_F(Ending, TakesNothingOutOfMainThatTheSetLacks) {
    ann.save("Keys", "Am");
    // 30 s ago lies inside the session of the last minute, so by its time Bob's version could pass
    // for the session's own.
    service.set_time(ann.clock.wall_time() - 30s);
    const auto bobs = seed_version(bob, song_with_bass("Bob's"));
    must(ann.run([&] { return collab::flows::get_changes(ann.collab, project); }));
    // Taking the changes and undoing the merge leaves Ann with a set that has seen Bob's version
    // but lacks its content. Sharing it would take his work out of main, so the page gets an error
    // instead.
    must(collab::flows::undo_merge(ann.collab, project));

    const auto now = ann.clock.wall_time();
    const auto thread = live_session::save_at_end(ann.collab, project, iso(now - 1min), iso(now));
    ASSERT_TRUE(ann.clock.skip_waits_until(15s, [&] { return thread.finished(); }));
    EXPECT_EQ(head().id, bobs.id);
    EXPECT_THAT(ann.errors(), testing::Contains(testing::StartsWith("not_shared: ")));
}

}  // namespace
}  // namespace vendarilo::test
