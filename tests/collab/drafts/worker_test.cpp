/*
 * Runs the background worker that uploads drafts, with a clock that the tests move by hand. After
 * a pass the worker rests for 600 s, and a save or a kick ends that rest early. After a passing
 * failure it waits 5 s at first and longer each time, and a kick does not shorten that wait. The
 * tests tell these two kinds of wait apart by the length of the sleep that they await.
 */
#include "account/sign_in.hpp"
#include "collab/drafts/worker_thread.hpp"
#include "collab/store/registry.hpp"
#include "tests/collab/support/studio.hpp"

namespace vendarilo::collab::drafts {
namespace {

using namespace test;
using standin::Fault;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class DraftsWorker : public Studio {
protected:
    DraftsWorker() { start_project(); }

    std::vector<std::string> posted_basses() {
        std::vector<std::string> notes;
        for (const auto& draft : posted_drafts()) notes.push_back(set_of(draft).track("Bass").notes);
        return notes;
    }

    /// Time moves first, so that the rest after the pass cannot be mistaken for the one before it.
    void kick_and_await_rest() {
        ann.clock.advance(1s);
        ann.collab.worker.kick();
        ann.clock.await_sleeper(600s);
    }
};

TEST_F(DraftsWorker, ASaveGoesUpAtOnce) {
    start_worker(ann.collab);
    // The worker is already resting when the save comes, so the upload shows that a save ends the
    // rest.
    ann.clock.await_sleeper(600s);
    ann.save("Bass", "D");
    ann.clock.await_sleeper(600s);
    EXPECT_THAT(posted_basses(), ElementsAre("D"));
}

TEST_F(DraftsWorker, SavesMadeOfflineSurviveARestartAndGoUpInOrderAfterGrowingWaits) {
    service.inject(Fault::dropped(), {.times = standin::always});
    start_worker(ann.collab);
    ann.save("Bass", "D");
    ann.save("Bass", "E");
    // The three drafts lie in the folder's queue, two from before the restart and one from after
    // it. The new worker has to find them there.
    ann.restart();
    ann.save("Bass", "F");

    service.clear_requests();
    start_worker(ann.collab);
    std::size_t tries = 0;
    // The waits grow up to 600 s and stay there. One more request per try means that a pass gives
    // up at its first unanswered request and does not go on to the other drafts.
    for (const Duration wait : {5s, 30s, 120s, 600s, 600s}) {
        ann.clock.await_sleeper(wait);
        ann.collab.worker.kick();
        ann.clock.advance(1s);
        // After a kick and 1 s, a wait of 30 s must have 29 s left. A wait that had been cut or
        // started again would not show that rest.
        ann.clock.await_sleeper(wait - 1s);
        EXPECT_THAT(service.requests(), SizeIs(++tries)) << "a kick must not cut the wait short";
        if (tries == 5) service.clear_faults();
        ann.clock.advance(wait - 1s);
    }
    ann.clock.await_sleeper(600s);
    EXPECT_THAT(posted_basses(), ElementsAre("D", "E", "F"));
    EXPECT_THAT(ann.errors(), IsEmpty());

    service.inject(Fault::status(503));
    ann.save("Bass", "G");
    // The upload that succeeded has reset the growth, so a new failure starts again at 5 s.
    ann.clock.await_sleeper(5s);
}

TEST_F(DraftsWorker, ARefusalIsToldOnceAndDoesNotTaintTheDraftsBehindIt) {
    // D alone carries the other Live version. E and F behind it have the right one and must not be
    // judged by it.
    ann.live.edit([](auto& set) { set.creator = "Ableton Live 11.3.2"; });
    ann.save("Bass", "D");
    ann.live.edit([](auto& set) { set.creator = song().creator; });
    ann.save("Bass", "E");
    ann.save("Bass", "F");

    ann.restart();
    start_worker(ann.collab);
    ann.clock.await_sleeper(600s);
    const std::string why = "This set was saved by a different Live version than the project uses.";
    EXPECT_EQ(ann.queue().stopped, why);

    // A second refusal before any new save is not told again, whatever its reason.
    service.inject(Fault::status(403, R"({"error": "closed", "message": "Drafts are closed."})"),
                   {.pattern = "POST */versions"});
    kick_and_await_rest();
    EXPECT_THAT(ann.errors(), ElementsAre("draft_refused: " + why));
    EXPECT_EQ(ann.queue().stopped, "Drafts are closed.");
    // Each refusal removes one draft: D went in the first pass and E in this one, which leaves F.
    EXPECT_THAT(ann.queue().items, SizeIs(1));

    service.inject(Fault::status(503));
    ann.collab.worker.kick();
    ann.clock.elapse(5s);
    ann.clock.await_sleeper(600s);
    EXPECT_THAT(posted_basses(), ElementsAre("F"));
    EXPECT_EQ(ann.queue(), Queue());
    EXPECT_THAT(ann.errors(), SizeIs(1));
}

TEST_F(DraftsWorker, AFolderThatAnotherProjectTookIsFlushedOnlyAsThatProject) {
    ann.list_earlier_project_here(service.add_project(ann.email, "Demo"));
    ann.live.edit([](auto& set) { set.creator = "Ableton Live 11.3.2"; });
    ann.save("Bass", "D");
    // A single 503 ends the first pass in a 5 s wait, at which point the requests of exactly that
    // pass can be counted.
    service.inject(Fault::status(503));
    service.clear_requests();

    start_worker(ann.collab);
    ann.clock.await_sleeper(5s);
    EXPECT_THAT(service.requests(), SizeIs(1)) << "one pass visits the folder once";
    ann.clock.elapse(5s);
    ann.clock.await_sleeper(600s);
    const auto refused = ann.page.received("collab://error");
    ASSERT_THAT(refused, SizeIs(1));
    EXPECT_EQ(member(refused.at(0), "projectId"), project);
}

TEST_F(DraftsWorker, LeavesTheQueueAloneWhileSignedOutOrReadOnly) {
    ann.save("Bass", "D");
    must(forget_sign_in(ann.app));
    start_worker(ann.collab);
    ann.clock.await_sleeper(600s);

    // Set before signing in, so there is no moment at which the worker could send the draft.
    must(register_project(ann.app, {project, ann.folder(), true}));
    ann.sign_in();
    kick_and_await_rest();
    EXPECT_THAT(service.requests(), IsEmpty());

    must(register_project(ann.app, {project, ann.folder(), false}));
    // No kick this time: the worker sees the changed registration once its ordinary rest has run
    // out.
    ann.clock.advance(600s);
    ASSERT_TRUE(eventually([&] { return ann.queue().items.empty(); }));
    EXPECT_THAT(posted_basses(), ElementsAre("D"));
}

}  // namespace
}  // namespace vendarilo::collab::drafts
