/*
 * Plays Ann and Bob working on one project: Ann publishes versions, Bob gets them, and the result
 * is checked on disk, in Live, in the saved state and on the service. `get_changes` replaces a
 * copy that has no work of its own, merges one that has, or stops at a conflict and gives an id
 * that `resolve` finishes. `share` then shows whether the result counts as work on the right
 * version. Many tests let a save, a restart or a failure fall between those steps. Listeners,
 * whose copy is replaced and never merged, come last.
 */
#include "collab/carried/carried.hpp"
#include "collab/drafts/worker_thread.hpp"
#include "tests/collab/flows/merging_fixture.hpp"
#include "tests/support/build_folders.hpp"

namespace vendarilo::collab::flows {
namespace {

using standin::Fault;
using test::content_of;
using test::failure_of;
using test::json;
using test::must;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::string_view set_changed = "Your set changed while Vendarilo was getting changes. Get changes again.";

class GettingChanges : public test::Merging {
protected:
    /// Both have changed the bass, and Bob is asked. Gives the merge's id.
    std::string run_into_conflict() {
        start_project();
        // Edited in Live and not yet saved, so it goes out with the version published next. It
        // gives the merge a change that needs no answer.
        ann.live.edit_track("Keys", "ann");
        publish(ann, "Bass", "ann");
        bob.save("Bass", "bob");
        return must(text_of(member(must(get_changes(bob)), "mergeId")));
    }

    // Answers the one conflict that `run_into_conflict` sets up.
    const Json keep_mine = json(R"({"Bass":"mine"})");
};

TEST_F(GettingChanges, UnsharedWorkAloneIsNothingToGet) {
    start_project();
    bob.save("Bass", "bob");
    EXPECT_EQ(must(get_changes(bob)), json(R"({"upToDate":true})"));
    // Although there is nothing to get, Bob's saved work has been posted as a draft.
    EXPECT_EQ(set_of(posted_drafts().at(0)).outline(), "Bass: bob, Drums: four");

    // The fixture's calls use this id, and no copy of such a project exists here.
    project = "elsewhere";
    EXPECT_EQ(failure_of(get_changes(bob)), "Open this project on this computer first.");
}

TEST_F(GettingChanges, ACopyWithoutChangesBecomesTheHeadUnderANewName) {
    start_project();
    record(ann, "Keys", "Samples/keys.wav");
    must(share(ann));
    must(bob.engine.watch());

    EXPECT_EQ(must(get_changes(bob)), json(R"({"number": 2, "setName": "Song (v2).als",
        "lines": ["Your copy had no changes of its own, so it now matches version 2."]})"));
    // Without changes of his own, the head can be taken as it is.
    EXPECT_THAT(bob.engine.calls(), testing::Not(testing::Contains("merge")));
    EXPECT_EQ(bob.set().tracks, ann.set().tracks);
    EXPECT_EQ(content_of(bob.folder() / "Samples/keys.wav"), "Keys");
    EXPECT_EQ(bob.live.set_path(), bob.folder() / "Song (v2).als");
    // The set he had stays beside the new one, untouched.
    EXPECT_EQ(outline_of(bob.folder() / "Song.als"), song().outline());
    // The base has moved to version 2 along with the set; otherwise Ann's work would look like
    // Bob's.
    EXPECT_EQ(member(must(share(bob)), "nothingToShare"), true);

    publish(ann, "Keys", "again");
    // Takes the name the next set would get, so that one has to step aside.
    test::put_file(bob.folder() / "Song (v3).als", "something of Bob's");
    EXPECT_EQ(member(must(get_changes(bob)), "setName"), "Song (v3) (2).als");
    EXPECT_EQ(content_of(bob.folder() / "Song (v3).als"), "something of Bob's");
    // New names are made from this one, which stays the same. That is why version 3 is not called
    // "Song (v2) (v3)".
    EXPECT_EQ(bob.state().main_set_name, "Song.als");
}

TEST_F(GettingChanges, MergesBothSidesWorkRoundAfterRound) {
    start_project();
    publish(ann, "Keys", "ann");
    const auto anns = head();
    record(bob, "Voice", "Samples/voice.wav");
    // Posted beforehand, so that the merge's draft has a known parent.
    must(bob.upload_drafts());
    const auto bobs = posted_drafts().back();
    // Sharing is held back until Ann's version has been merged in.
    EXPECT_EQ(must(share(bob)), json(R"({"behind":true})"));
    bob.page.forget();

    EXPECT_EQ(must(get_changes(bob)), json(R"({"lines":["Ann added Keys"],"number":2,"setName":"Song (v2).als"})"));
    EXPECT_THAT(bob.steps(), ElementsAre("download", "merging", "saving", "opening", "upload"));
    // The merge's draft has two parents: Bob's last draft and then Ann's version.
    EXPECT_EQ(posted_drafts().back().parent_id, bobs.id);
    EXPECT_EQ(posted_drafts().back().second_parent_id, anns.id);
    EXPECT_THAT(merge_files(bob), IsEmpty());
    // The set as it was before the merge is kept.
    EXPECT_THAT(kept_copies(bob), ElementsAre("merge: Bass: C G, Drums: four, Voice: take"));

    // Against the first version instead of the second, this would be a conflict.
    publish(ann, "Keys", "ann again");
    must(get_changes(bob));
    must(share(bob));
    must(get_changes(ann));
    EXPECT_EQ(ann.live.set().outline(), "Bass: C G, Drums: four, Voice: take, Keys: ann again");
    EXPECT_EQ(ann.set().tracks, bob.set().tracks);
    EXPECT_EQ(content_of(ann.folder() / "Samples/voice.wav"), "Voice");
    // The file names on Bob's disk do not reach the project.
    EXPECT_EQ(head().set_name, "Song.als");
}

TEST_F(GettingChanges, AConflictWaitsForItsAnswersAcrossARestart) {
    const auto merge_id = run_into_conflict();
    // While the question is open, neither the set nor its base version moves.
    EXPECT_EQ(bob.set().outline(), "Bass: bob, Drums: four");
    EXPECT_EQ(bob.state().base_number, 1);
    // The waiting merge has to be read back from disk.
    bob.restart();

    // Too few answers are no error; the same question comes back under the same id.
    const auto again = must(resolve(bob, merge_id, Json::object()));
    EXPECT_EQ(member(again, "mergeId"), merge_id);
    EXPECT_EQ(member(element(member(again, "conflicts"), 0), "track"), "Bass");

    EXPECT_EQ(member(must(resolve(bob, merge_id, keep_mine)), "number"), 2);
    must(share(bob));
    EXPECT_EQ(set_of(head()).outline(), "Bass: bob, Drums: four, Keys: ann");
    // An id is used up once its merge is done.
    EXPECT_EQ(failure_of(resolve(bob, merge_id, keep_mine)),
              "These changes are no longer waiting for answers. Get changes again.");
}

TEST_F(GettingChanges, AnswersAreCheckedBeforeAnythingElse) {
    auto many = Json::object();
    for (int index = 0; index < 10'000; ++index) many[std::to_string(index)] = "mine";
    // No project was started, so this message proves that 10,000 answers got past the check. One
    // more does not.
    EXPECT_EQ(failure_of(resolve(bob, "id", many)), "Open this project on this computer first.");
    // The id is refused ahead of the search for the project, so one with path parts goes no
    // further.
    EXPECT_EQ(failure_of(resolve(bob, "../id", many)), "That id is not valid.");

    many["one more"] = "mine";
    for (const auto& choices : {many, json(R"(["mine"])"), json(R"({"Bass":1})"), Json()}) {
        EXPECT_EQ(failure_of(resolve(bob, "id", choices)), "The answers are not valid.");
    }
}

TEST_F(GettingChanges, AnswersComeTooLateAfterAnotherSave) {
    const auto merge_id = run_into_conflict();
    // The answers belong to the set as it was compared, and this save makes it another one.
    bob.save("Voice", "new");
    EXPECT_EQ(failure_of(resolve(bob, merge_id, keep_mine)), set_changed);
    EXPECT_EQ(bob.set().outline(), "Bass: bob, Drums: four, Voice: new");
    // The useless merge is cleared away, not left to wait.
    EXPECT_THAT(merge_files(bob), IsEmpty());
}

TEST_F(GettingChanges, AnswersComeTooLateAfterAnotherMerge) {
    const auto first = run_into_conflict();
    // The second get asks the same question under a new id, and answering that moves the copy to
    // version 2.
    must(resolve(bob, must(text_of(member(must(get_changes(bob)), "mergeId"))), keep_mine));
    // The first merge was compared with the copy at version 1, so its answers no longer fit.
    EXPECT_EQ(failure_of(resolve(bob, first, keep_mine)),
              "This copy changed since Vendarilo compared it. Get changes again.");
}

TEST_F(GettingChanges, ASaveDuringTheDownloadsIsNotWrittenOver) {
    start_project();
    merge_in_place(bob);
    publish(ann, "Keys", "ann");
    // Still unsaved, so the comparison does not see it.
    bob.live.edit_track("Voice", "just now");
    // The save falls in the middle of the downloads, after the sets were compared and before the
    // merge is written.
    service.inject(Fault::meanwhile([&] { EXPECT_TRUE(bob.live.save()); }), {"GET /storage/*"});

    EXPECT_EQ(failure_of(get_changes(bob)), set_changed);
    // Nothing was lost by stopping: the next try merges the set as saved.
    must(get_changes(bob));
    EXPECT_EQ(bob.set().outline(), "Bass: C G, Drums: four, Voice: just now, Keys: ann");
}

TEST_F(GettingChanges, ASaveOverTheMergedSetIsNotTakenForTheMerge) {
    start_project();
    merge_in_place(bob);
    publish(ann, "Keys", "ann");
    bob.save("Voice", "bob");
    // Remembered because moving the base to version 2 would claim that Bob's save contains Ann's
    // work.
    const auto old_base = content_of(base_set_file(bob.folder()));

    // What Live would write if it saved now: Bob's set with a newer Voice and without the merge.
    auto in_live = bob.live.set();
    in_live.track("Voice").notes = "just now";
    must(in_live.write(bob.home / "saved.als"));
    test::put_script(bob.home / "vendarilo-engine",
                     fmt::format(R"([ "$1" = pack ] && [ -f ~/saved.als ] && mv ~/saved.als "$3"; exec '{}' "$@")",
                                 (test::program_folder() / "vendarilo-engine").native()));
    bob.app.launch.executable = bob.home / "vendarilo";
    // The script reads the command from its arguments, which a serving process would not give it.
    bob.app.launch.environment["VENDARILO_ENGINE_ONE_SHOT"] = "1";

    EXPECT_EQ(failure_of(get_changes(bob)), set_changed);
    EXPECT_EQ(content_of(base_set_file(bob.folder())), old_base);
    must(get_changes(bob));
    EXPECT_EQ(bob.set().outline(), "Bass: C G, Drums: four, Voice: just now, Keys: ann");
}

TEST_F(GettingChanges, MergesThatLiveSavesOverBeforeLoadingThemAreGotAgain) {
    start_project();
    merge_in_place(bob);
    bob.save("Voice", "bob");
    // Live goes on holding the set from before the merges, so its next save writes over them.
    bob.live.faults.lock()->ignores_opens = true;
    for (const auto* const track : {"Keys", "Pad"}) {
        publish(ann, track, "ann");
        must(get_changes(bob));
    }

    bob.save("Voice", "saved over the merges");
    // The save lacks Keys and Pad. Taken as work on the head, it would delete both from the
    // project, so it has to count as work on the version before.
    EXPECT_EQ(must(share(bob)), json(R"({"behind":true})"));

    bob.live.faults.lock()->ignores_opens = false;
    // Both skipped merges are made up for in one go.
    must(get_changes(bob));
    publish(bob, "Drums", "six");
    EXPECT_EQ(set_of(head()).outline(), "Bass: C G, Drums: six, Voice: saved over the merges, Keys: ann, Pad: ann");
}

TEST_F(GettingChanges, ASaveOverAMergeThatLiveHadNotLoadedBeforeARestartIsGotAgain) {
    start_project();
    merge_in_place(bob);
    bob.save("Voice", "bob");
    publish(ann, "Keys", "ann");
    // As if the application ended between the state's write and Live's load.
    bob.live.faults.lock()->ignores_opens = true;
    must(get_changes(bob));
    // That Live had not loaded the merge must be known from disk, since the running application's
    // memory is gone.
    bob.restart();

    bob.save("Voice", "saved over the merge");
    // Again the save must be seen as older than the merge, or Keys would vanish from the project.
    EXPECT_EQ(must(share(bob)), json(R"({"behind":true})"));
    must(get_changes(bob));
    must(share(bob));
    EXPECT_EQ(set_of(head()).outline(), "Bass: C G, Drums: four, Voice: saved over the merge, Keys: ann");
}

/// Whether the merge went over the set that Live holds, or into a new file.
class AfterARestart : public GettingChanges, public testing::WithParamInterface<bool> {
protected:
    /// Bob gets Ann's Keys, and Live leaves the merged set unopened.
    void merge_that_live_does_not_open() {
        start_project();
        if (GetParam()) merge_in_place(bob);
        bob.save("Voice", "bob");
        publish(ann, "Keys", "ann");
        bob.live.faults.lock()->ignores_opens = true;
        must(get_changes(bob));
    }
};

TEST_P(AfterARestart, LiveIsAskedAgainToOpenAMergeThatItHadNotLoaded) {
    merge_that_live_does_not_open();
    // Lifted before the restart, so that the request made on starting is followed.
    bob.live.faults.lock()->ignores_opens = false;
    bob.restart();

    const auto merged = bob.set().outline();
    // In place, the path is the same before and after loading, so the outline has to be compared
    // as well.
    ASSERT_TRUE(
        test::eventually([&] { return bob.live.set_path() == bob.set_path() && bob.live.set().outline() == merged; }));
    bob.save("Drums", "six");
    must(share(bob));
    // Keys survives, so the save was made on the merged set.
    EXPECT_EQ(set_of(head()).outline(), "Bass: C G, Drums: six, Voice: bob, Keys: ann");
}

TEST_P(AfterARestart, ASaveThatLiveMakesAtOnceAfterLoadingTheMergeIsWorkOnTheHead) {
    merge_that_live_does_not_open();
    // Counted before the restart, to tell the new request from the earlier ones.
    const auto asked = bob.tool_calls("open").size();
    bob.restart();
    // Live still ignores the request; the load is played by hand below to control when the save
    // falls.
    ASSERT_TRUE(test::eventually([&] { return bob.tool_calls("open").size() > asked; })) << "Live is asked again";

    // On disk before the application has heard of the load.
    bob.load_and_save(bob.set_path(), [](standin::ToySet& set) { set.track("Drums").notes = "six"; });
    must(share(bob));
    // The opposite of a save over an unloaded merge: Keys is in the file, so sharing goes through
    // without another get.
    EXPECT_EQ(set_of(head()).outline(), "Bass: C G, Drums: six, Voice: bob, Keys: ann");
}

// Runs both tests above once with the merge written over the open set and once with it in a new
// file.
INSTANTIATE_TEST_SUITE_P(GettingChanges, AfterARestart, testing::Bool(),
                         [](const auto& in_place) { return in_place.param ? "InPlace" : "IntoANewFile"; });

TEST_F(GettingChanges, AMergeWhoseDraftIsRefusedStillCountsInTheNextMerge) {
    start_project();
    const auto refusal = Fault::answer(standin::refusal(403, "forbidden", "Your plan is full."));
    // The refused draft is either the last one in the queue or has a later one waiting behind it.
    for (const bool later_draft_waits : {false, true}) {
        SCOPED_TRACE(later_draft_waits);
        publish(ann, "Bass", "tried out");
        bob.save("Voice", "before");
        must(bob.upload_drafts());
        // Fails the upload within the get, so the merge itself succeeds but its draft is left in
        // the queue.
        service.inject(Fault::status(503), {"POST */blobs/check"});
        must(get_changes(bob));

        if (later_draft_waits) bob.save("Voice", "waiting");
        service.inject(refusal, {"POST */versions"});
        // The merge's draft is turned down here, and the next merge can no longer rely on the
        // service knowing it.
        ASSERT_FALSE(bob.upload_drafts());
        bob.save("Voice", "after");

        // Against the version before the merge, this would be no change at all.
        publish(ann, "Bass", "C G");
        must(get_changes(bob));
        // Bob never touched Bass, so Ann's return to the old notes must reach him.
        ASSERT_EQ(bob.set().outline(), "Bass: C G, Drums: four, Voice: after");
    }
}

TEST_F(GettingChanges, SetsThatCannotBeCombinedChangeNothing) {
    start_project();
    bob.save("Bass", "bob");
    // Uploaded first, so that getting changes has no draft to post and the whole state can be
    // compared afterwards.
    must(bob.upload_drafts());
    const auto before = bob.state();
    auto newer = song();
    // The release is read from this text: 13.0, against the song's 12.1.
    newer.creator = "Ableton Live 13.0.1";
    seed_version(ann, newer);

    EXPECT_EQ(failure_of(get_changes(bob)),
              "These sets were saved by different Live releases (12.1 and 13.0), so they cannot be combined.");
    // Stands for a service that finds no common version. The failure after it strikes at fetching
    // a version.
    service.inject(Fault::status(200, R"({"versionId":null})"), {"GET */merge-base"});
    EXPECT_EQ(failure_of(get_changes(bob)), "These two versions share no history, so they cannot be combined.");
    service.inject(Fault::answer(standin::refusal(404, "not_found", "It is gone.")), {"GET */versions/*"});
    EXPECT_EQ(failure_of(get_changes(bob)), "It is gone.");

    EXPECT_EQ(bob.state(), before);
    EXPECT_THAT(merge_files(bob), IsEmpty());
    EXPECT_THAT(kept_copies(bob), IsEmpty());
}

TEST_F(GettingChanges, ALocalSampleThatTheHeadReplacesIsSetAside) {
    start_project();
    // Ann's version replaces the kick while the set itself stays the same.
    seed_version(ann, song(), {{"Samples/kick.wav", "a new kick"}});
    // Changed on disk without a save, so the set gives no hint of it.
    test::put_file(bob.folder() / "Samples/kick.wav", "Bob's kick");
    must(get_changes(bob));

    EXPECT_EQ(content_of(bob.folder() / "Samples/kick.wav"), "a new kick");
    const auto snapshots = before_merge_dir(bob.folder());
    const auto aside = test::files_below(snapshots).at(0);
    // Files set aside lie in a folder of their own among the snapshots, under the same path as in
    // the project.
    EXPECT_THAT(aside, testing::EndsWith("-files/Samples/kick.wav"));
    EXPECT_EQ(content_of(snapshots / aside), "Bob's kick");
}

TEST_F(GettingChanges, ASampleThatOnlyTheUserChangedReachesTheNextVersion) {
    start_project();
    publish(ann, "Keys", "ann");
    // The head still has the old kick. As the project did not change it, Bob's file stays and goes
    // into the next version.
    test::put_file(bob.folder() / "Samples/kick.wav", "Bob's kick");
    bob.save("Drums", "six");

    must(get_changes(bob));
    must(share(bob));
    EXPECT_EQ(files_of_head(), (Files{{"Samples/kick.wav", "Bob's kick"}}));
}

TEST_F(GettingChanges, TheMergeStandsWhenLiveCannotBeAskedAndTheUploadFails) {
    start_project();
    publish(ann, "Keys", "ann");
    bob.save("Voice", "bob");
    must(bob.upload_drafts());
    const auto bobs = posted_drafts().back();
    // Two separate failures follow the merge: Live cannot open the set, and the draft cannot be
    // uploaded.
    bob.set_tool_fails("open", true);
    service.inject(Fault::status(503), {"POST */blobs/check"});

    const auto merged = bob.folder() / "Song (v2).als";
    // The sentence speaks of the opening, while the merge and its new base are already saved, as
    // the next checks show.
    EXPECT_EQ(failure_of(get_changes(bob)), fmt::format("Could not open {} in Live.", merged.native()));
    EXPECT_EQ(bob.set_path(), merged);
    EXPECT_EQ(bob.state().base_version_id, head().id);
    // The last draft id stays at the one the service knows. The merge's own draft waits in the
    // queue, where its packed set matches the state.
    EXPECT_EQ(bob.state().last_draft_id, bobs.id);
    EXPECT_EQ(bob.state().last_draft_packed, bob.queue().items.at(0).packed);
}

TEST_F(GettingChanges, AMergeWhoseUploadFailsIsLeftToTheWorkerAtOnce) {
    start_project();
    publish(ann, "Keys", "ann");
    bob.save("Voice", "bob");
    must(bob.upload_drafts());
    collab::drafts::start_worker(bob.collab);
    // The worker has done its first pass and rests for ten minutes, so it will not upload by
    // chance.
    bob.clock.await_sleeper(600s);
    service.inject(Fault::status(503), {"POST */blobs/check"});

    // Time moves first, so that the worker's rest after its pass cannot be mistaken for the one before.
    bob.clock.advance(1s);
    must(get_changes(bob));
    bob.clock.await_sleeper(600s);
    // The clock moved by one second in all, so the get itself must have woken the worker.
    EXPECT_THAT(bob.queue().items, IsEmpty());
    EXPECT_EQ(posted_drafts().back().id, bob.state().last_draft_id);
}

TEST_F(GettingChanges, TheProjectsNameForTheSetCannotLeadOutOfTheFolder) {
    start_project();
    publish(ann, "Keys", "ann");
    auto state = bob.state();
    // The two slashes and the colon become dashes and the leading dots go, which leaves "-..-a-b".
    // The dots between are harmless within a single file name.
    state.main_set_name = "../../a:b.als";
    must(save_state(bob.folder(), state));
    EXPECT_EQ(member(must(get_changes(bob)), "setName"), "-..-a-b (v2).als");
}

TEST_F(GettingChanges, CarriedPluginDataComesHomeAndUndoRemembersThatItHadNot) {
    auto set = song();
    set.track("Bass").plugins = {{"Synth", "Ann's patch"}};
    // Bob's computer lacks the plugin, so his save loses the data that Ann's set has for it.
    must(bob.engine.set_missing_plugins({"Synth"}));
    start_project(set);
    bob.save("Voice", "bob");
    must(share(bob, ShareMode::Ask));
    // Records that Bob's set holds outdated data for Synth, so that its emptiness is not taken for
    // his change.
    const auto stale = carried::stale(bob.folder());
    ASSERT_EQ(stale.size(), 1);
    must(get_changes(ann));
    publish(ann, "Keys", "ann");

    must(get_changes(bob));
    EXPECT_EQ(bob.set().track("Bass").plugins.at(0).data, "Ann's patch");
    // With the data home again there is nothing left to remember, and the file goes.
    EXPECT_FALSE(path_exists(carried::file(bob.folder())));

    must(undo(bob));
    EXPECT_EQ(bob.set().track("Bass").plugins.at(0).data, "");
    // Undo brings back the record together with the set; the set alone would pass for Bob having
    // emptied the patch.
    EXPECT_EQ(carried::stale(bob.folder()), stale);
    // The undone merge was the one step there was.
    EXPECT_EQ(failure_of(undo(bob)), "There is no earlier set to go back to.");
}

class Listening : public test::Merging {
protected:
    // Bob saves a change of his own before Ann publishes, so each test starts with a copy that
    // differs from both versions.
    Listening() {
        seed_project(song(), song_files(), standin::Role::Listener);
        ann.receive_copy();
        bob.receive_copy();
        bob.save("Bass", "tried out");
        publish(ann, "Keys", "ann");
    }
};

TEST_F(Listening, TheCopyIsReplacedAndItsOldSetKept) {
    const auto drafts_before = posted_drafts().size();
    // No lines, because nothing is merged: the head takes the place of Bob's set, his change
    // included.
    EXPECT_EQ(must(get_changes(bob)), json(R"({"lines":[],"number":2,"setName":"Song (v2).als"})"));
    EXPECT_EQ(bob.live.set().tracks, ann.set().tracks);
    EXPECT_EQ(must(get_changes(bob)), json(R"({"upToDate":true})"));

    // The next refresh goes over the open file, which is why the name stays at "(v2)" for version
    // 3.
    merge_in_place(bob);
    publish(ann, "Keys", "again");
    EXPECT_EQ(member(must(get_changes(bob)), "setName"), "Song (v2).als");
    EXPECT_EQ(bob.live.set().tracks, ann.set().tracks);
    // The newest copy comes first. Both refreshes kept the set they replaced, so his tried-out
    // bass can still be found.
    EXPECT_THAT(kept_copies(bob),
                ElementsAre("refresh: Bass: C G, Drums: four, Keys: ann", "refresh: Bass: tried out, Drums: four"));
    // The one more is from Ann's publishing; a listener's refresh posts no draft.
    EXPECT_EQ(posted_drafts().size(), drafts_before + 1);
    EXPECT_EQ(failure_of(undo(bob)), "This is a read-only copy. Listeners cannot change the project.");
}

TEST_F(Listening, ARefreshThatWaitedForAnotherSeesWhatThatOneDid) {
    const auto refresh = [&] { return test::as_page_json(flows::get_changes(bob.collab, project)); };
    // The service leaves the first refresh without an answer, so it stays in the middle of its
    // work until `release`.
    service.inject(Fault::silence(), {"GET */status"});
    auto first = bob.in_background(refresh);
    // The second refresh must not start before the first is held up.
    ASSERT_TRUE(test::eventually([&] { return service.faults_struck() == 1; }));

    // The sign-in is read after the copy was looked up, and before the wait for the lock.
    const int loads = bob.keychain.loads;
    auto second = bob.in_background(refresh);
    ASSERT_TRUE(test::eventually([&] { return bob.keychain.loads > loads; }));
    service.release();

    EXPECT_EQ(member(must(first.get()), "setName"), "Song (v2).als");
    // Had it relied on what it read before waiting, it would have replaced the copy a second time.
    EXPECT_EQ(must(second.get()), json(R"({"upToDate":true})"));
}

}  // namespace
}  // namespace vendarilo::collab::flows
