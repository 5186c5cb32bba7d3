/*
 * Follows a save from Live's file to a queued draft: the set is packed, fingerprinted, checked
 * against this computer and compared, and then an item naming the packed file and its manifest
 * joins the folder's queue. Most tests save through the fixture's Live and let the clock settle.
 * Others write the set file themselves and make the draft or report the save directly. The queue
 * and the files in the drafts folder show the result, and a failure must leave neither an item nor
 * a stray file behind.
 */
#include "collab/drafts/saves.hpp"

#include "base/files.hpp"
#include "base/json_file.hpp"
#include "collab/drafts/making.hpp"
#include "collab/drafts/set_notes.hpp"
#include "collab/state/live_work.hpp"
#include "collab/store/folder.hpp"
#include "collab/store/registry.hpp"
#include "tests/collab/support/studio.hpp"
#include "tests/support/full_disk.hpp"

namespace vendarilo::collab::drafts {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

class Saves : public Studio {
protected:
    Saves() { start_project(); }

    // Reads the packed files that the queue names, in queue order, so a test compares what was
    // kept and not the set as it now stands on disk.
    std::vector<std::string> queued_sets() {
        std::vector<std::string> outlines;
        for (const auto& item : ann.queue().items) {
            outlines.push_back(must(standin::ToySet::read(at(ann.folder(), item.packed))).outline());
        }
        return outlines;
    }

    // Needs a queue with at least one item, since back() on an empty list is undefined.
    Json newest_manifest() { return must(read_json<Json>(at(ann.folder(), ann.queue().items.back().manifest))); }

    // Makes a draft at once, without a save report or the wait after it. The hold lives until the
    // return, as the locked call requires. The result is true when a draft was queued and false
    // when there was nothing new.
    Result<bool> make_draft() {
        const auto held = ann.hold();
        return make_draft_locked(ann.collab, must(held.state()), Progress::Shown);
    }

    // Reports a save with ids of the test's choice, so they can disagree with the file that was
    // written.
    void report_save(const Json& uids) {
        ann.run([&] { on_saved(ann.collab, ann.set_path(), std::make_optional(uids)); });
    }
};

TEST_F(Saves, ASaveBecomesADraftThatDescribesItsComputer) {
    must(ann.engine.set_missing_plugins({"Grand"}));
    ann.live.edit([](auto& set) { set.track("Keys").plugins = {{"Grand"}}; });
    ann.save("Keys", "Am");

    EXPECT_THAT(queued_sets(), ElementsAre("Bass: C G, Drums: four, Keys: Am"));
    const auto item = ann.queue().items.at(0);
    EXPECT_THAT(item.summary, testing::HasSubstr("Keys"));
    EXPECT_EQ(known_fp(ann.folder(), ann.set_path()), item.fp);

    const auto computer = member(newest_manifest(), "computer");
    EXPECT_EQ(member(computer, "platform"), "macos");
    EXPECT_EQ(member(element(member(computer, "missing"), 0), "name"), "Grand");
    EXPECT_EQ(member(computer, "liveIds"), ann.live.set().uids());
    // A draft made from a save shows no progress steps, unlike one made while catching up.
    EXPECT_THAT(ann.steps(), IsEmpty());
}

TEST_F(Saves, ABurstOfSavesIsPackedOnceAfterItsLastSave) {
    must(ann.engine.watch());
    for (const auto* const notes : {"D", "E", "F"}) {
        // The saves come at 1.5, 3 and 4.5 s and each restarts the 2 s wait. Had the first wait
        // run on, it would have ended at 3.5 s, before the last save. Awaiting the sleeper makes
        // sure that the wait has restarted before the clock moves again.
        ann.clock.advance(1500ms);
        ann.live.edit_track("Bass", notes);
        must(ann.live.save());
        ann.clock.await_sleeper(2s);
    }
    EXPECT_THAT(ann.engine.calls(), IsEmpty());

    ann.settle_saves();
    EXPECT_THAT(queued_sets(), ElementsAre("Bass: F, Drums: four"));
    // The exact list shows that each command ran once for all three saves, and in this order.
    EXPECT_THAT(ann.engine.calls(), ElementsAre("pack", "fingerprint", "machine-check", "diff"));
}

TEST_F(Saves, AnUnchangedSetLeavesNoDraftAndAnUntouchedFileIsNotEvenPacked) {
    ann.save("Bass", "D");
    const auto draft_files = files_below(drafts_dir(ann.folder()));
    ann.save();
    must(ann.upload_drafts());
    // This save is compared with the posted draft, since the queue is empty by now. The files of
    // that draft stay on disk after the upload, which is why the file list below is still the
    // same.
    ann.save();
    EXPECT_THAT(ann.queue().items, IsEmpty());
    EXPECT_EQ(files_below(drafts_dir(ann.folder())), draft_files);

    must(ann.engine.watch());
    // Here the file has not been touched since the last look, so the answer comes without asking
    // the engine at all.
    EXPECT_FALSE(must(make_draft()));
    EXPECT_THAT(ann.engine.calls(), IsEmpty());
}

TEST_F(Saves, GoingBackToThePostedSetIsADraftWhileAnotherWaits) {
    ann.save("Bass", "D");
    must(ann.upload_drafts());
    ann.save("Bass", "E");
    // The set must be compared with the newest waiting draft, E, and not with the posted D.
    // Otherwise this save would count as unchanged and the project would end on E.
    ann.save("Bass", "D");
    EXPECT_THAT(queued_sets(), ElementsAre("Bass: E, Drums: four", "Bass: D, Drums: four"));
}

TEST_F(Saves, AnotherSetInTheFolderGetsAWarningAndNoDraft) {
    must(ann.live.save_as(ann.folder() / "Sketch.als"));
    ASSERT_TRUE(eventually([&] { return !ann.errors().empty(); }));
    // The warning may come before the wait after the save is over. Letting that wait end gives a
    // wrong draft the chance to appear before the queue is found empty.
    ann.settle_saves();

    EXPECT_THAT(ann.errors(), ElementsAre("other_set: Vendarilo keeps track of Song.als in this project. Changes saved "
                                          "in Sketch.als are not shared."));
    EXPECT_THAT(ann.queue().items, IsEmpty());
    EXPECT_FALSE(path_exists(meta_dir(ann.folder()) / "live-ids.json"));
}

TEST_F(Saves, AListenersCopyAndAnUnregisteredFolderMakeNoDrafts) {
    auto listening = bob.state();
    listening.role = "listener";
    must(save_state(bob.folder(), listening));
    bob.save("Bass", "D");
    EXPECT_THAT(bob.queue().items, IsEmpty());

    const auto folder = ann.folder();
    must(remove_item(registry(ann.app)));
    ann.save("Bass", "D");
    EXPECT_THAT(load_queue(folder).items, IsEmpty());
    EXPECT_THAT(ann.errors(), IsEmpty());
}

TEST_F(Saves, AFailingEngineIsReportedAndTheNextSaveTriesAgain) {
    // Pack runs first, so a failure of fingerprint or diff comes when a packed file may already
    // exist. That file has to go too, or each failed try would leave one behind.
    for (const auto* const command : {"pack", "fingerprint", "diff"}) {
        ann.page.forget();
        must(ann.engine.fail_command(command));
        ann.save("Bass", "D");
        EXPECT_THAT(ann.errors(), ElementsAre(StartsWith("draft_failed: Could not keep this save as a draft. The set "
                                                         "engine could not do this: ")))
            << command;
        EXPECT_THAT(ann.queue().items, IsEmpty());
        EXPECT_THAT(files_below(drafts_dir(ann.folder())), IsEmpty()) << command;
    }

    // The machine check is the one step that a draft can do without: its failure drops the
    // "computer" entry and nothing else. D is still new here, because the failed tries above did
    // not mark it as kept.
    must(ann.engine.fail_command("machine-check"));
    ann.save();
    EXPECT_THAT(queued_sets(), ElementsAre("Bass: D, Drums: four"));
    EXPECT_FALSE(newest_manifest().contains("computer"));

    must(remove_item(ann.set_path()));
    EXPECT_EQ(failure_of(make_draft()), "Song.als is missing from the project folder.");
}

class SavesOnAFullDisk : public Saves {
protected:
    void SetUp() override { require_root(); }
};

TEST_F(SavesOnAFullDisk, SayWhereToMakeRoomAndLeaveNoPartOfADraft) {
    // The drafts folder stays full to the end of the test. The filler file is what fills it, so it
    // is the one file expected there afterwards.
    const FullDisk disk(drafts_dir(ann.folder()));
    ann.save("Bass", "D");

    EXPECT_THAT(ann.errors(), ElementsAre("draft_failed: Could not keep this save as a draft. The set engine could not "
                                          "do this: The disk that holds " +
                                          ann.folder().native() + " is full: free some space on it, then try again."));
    EXPECT_THAT(files_below(drafts_dir(ann.folder())), ElementsAre(FullDisk::filler));
    EXPECT_THAT(ann.queue().items, IsEmpty());
}

TEST_F(Saves, LivesIdsGoOnlyWithTheSaveAndTheTracksTheyBelongTo) {
    const auto has_ids = [&] { return member(newest_manifest(), "computer").contains("liveIds"); };
    auto set = ann.set();
    const auto write = [&](const char* notes) {
        set.track("Bass").notes = notes;
        must(set.write(ann.set_path()));
    };

    write("one");
    // One track id and one return id fit this set, so they are kept with the draft.
    report_save(json(R"({"tracks": [1], "returns": [2]})"));
    EXPECT_TRUE(has_ids());

    // No report comes with this file, and the ids of the save before must not be passed off as its
    // own.
    write("saved while the script was away");
    EXPECT_TRUE(must(make_draft()));
    EXPECT_FALSE(has_ids());

    write("three");
    // Two track ids and one return id do not fit the set on disk. The ids are left out, but the
    // draft is still made, which gives three items in all.
    report_save(json(R"({"tracks": [1, 2], "returns": [3]})"));
    EXPECT_FALSE(has_ids());
    EXPECT_THAT(ann.queue().items, SizeIs(3));
}

TEST_F(Saves, AQueueThatCannotBeReadIsNeverOverwrittenButADamagedOneIs) {
    ann.save("Bass", "D");
    {
        // An unreadable queue may still hold drafts. If it were taken for empty, the next write
        // would lose D, so saving, queueing and uploading all fail until the file can be read
        // again at the end of this block.
        const UnreadableFile unreadable(queue_file(ann.folder()));
        ann.save("Bass", "E");
        EXPECT_THAT(ann.errors(), ElementsAre(testing::HasSubstr("as a draft. Could not read ")));
        EXPECT_FALSE(enqueue(ann.hold(), {}));
        EXPECT_THAT(failure_of(ann.upload_drafts()), StartsWith("Could not read "));
    }
    EXPECT_THAT(queued_sets(), ElementsAre("Bass: D, Drums: four"));

    // This is valid JSON, but "packed" is a number, so no item can be recovered and the queue
    // starts afresh. The save adds no edit. It still yields E, which is on disk and never became a
    // draft.
    put_file(queue_file(ann.folder()), R"({"items": [{"packed": 1}]})");
    ann.save();
    EXPECT_THAT(queued_sets(), ElementsAre("Bass: E, Drums: four"));
}

TEST_F(Saves, OnlyASaveDuringTheProjectsLiveSessionIsNotedAsLiveWork) {
    // Puts a session with one peer in place, saves, and gives the folder's live work as JSON, null
    // when none was noted.
    const auto save_in = [&](const std::string& project_id, const char* state, const char* notes) {
        ann.collab.ACTIVE.exchange(collab::ActiveSession{.view = {.state = state, .peers = {json(R"({"peer": "b"})")}},
                                                         .project_id = project_id,
                                                         .set_path = ann.set_path(),
                                                         .since = "then"});
        ann.save("Bass", notes);
        return as_json(collab::live_work(ann.folder()));
    };
    EXPECT_EQ(save_in(project, "joining", "D"), nullptr);
    EXPECT_EQ(save_in("another", "live", "E"), nullptr);
    const auto noted = save_in(project, "live", "F");
    // Both the state "live" and the project's own id are needed. The peer in the session makes
    // "alone" false.
    EXPECT_EQ(noted, (Json{{"fp", ann.set().fingerprint()}, {"since", "then"}, {"ended", nullptr}, {"alone", false}}));
}

}  // namespace
}  // namespace vendarilo::collab::drafts
