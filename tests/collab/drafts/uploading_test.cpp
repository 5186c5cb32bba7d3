/*
 * Sends queued drafts to a test service and checks what becomes of the queue, the folder's state
 * and the chain of parents. A passing failure leaves the queue as it was. A refusal empties it and
 * keeps the reason. A draft whose files are lost gives its place to the next one, or to a fresh
 * one made from the set on disk. Faults are put into chosen requests, and posted drafts are read
 * back from the service.
 */
#include "collab/drafts/uploading.hpp"

#include "base/files.hpp"
#include "base/json_file.hpp"
#include "collab/drafts/new_version.hpp"
#include "collab/store/folder.hpp"
#include "collab/store/paths.hpp"
#include "collab/transfer/hash_cache.hpp"
#include "tests/collab/support/studio.hpp"

namespace vendarilo::collab::drafts {
namespace {

using namespace test;
using standin::Fault;
using standin::refusal;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class Uploading : public Studio {
protected:
    Uploading() { start_project(); }

    Result<> catch_up() {
        // The hold is a temporary that lives until the whole call has returned, so both the upload
        // and the packing run under it.
        return ann.run([&] { return catch_up_locked(ann.collab, ann.hold(), ann.api()); });
    }

    // Rewrites the oldest waiting draft in the queue file. An empty queue throws here.
    void change_first_draft(const std::function<void(Item&)>& change) {
        must(update_queue(ann.hold(), [&](Queue& queue) { change(queue.items.at(0)); }));
    }

    void save_with_new_sample(const std::string& name) {
        // The file has to exist before the save, so that the draft can record its content. Its 6
        // bytes matter to the losses further down.
        put_file(ann.folder() / "Samples" / name, "a take");
        ann.live.edit([&](auto& set) { set.track("Vocal").samples = {"Samples/" + name}; });
        ann.save();
    }
};

TEST_F(Uploading, DraftsGoUpInOrderEachDescendingFromTheOneBefore) {
    auto state = ann.state();
    // The name differs from that of the file on disk, which shows that the posted name is taken
    // from the state.
    state.main_set_name = "Main name.als";
    must(save_state(ann.folder(), state));
    ann.save("Bass", "D");
    save_with_new_sample("take.wav");
    const auto items = ann.queue().items;
    // The diff is an extra: without it the draft still goes up, with null changes.
    must(remove_item(at(ann.folder(), items.at(0).diff)));

    must(ann.upload_drafts());

    const auto drafts = posted_drafts();
    ASSERT_THAT(drafts, SizeIs(2));
    EXPECT_EQ(drafts[0].parent_id, head().id);
    EXPECT_EQ(drafts[0].changes, nullptr);
    EXPECT_EQ(drafts[1].parent_id, drafts[0].id);
    EXPECT_EQ(drafts[1].set_name, "Main name.als");
    EXPECT_EQ(drafts[1].summary, items[1].summary);
    EXPECT_EQ(member(drafts[1].changes, "summary"), items[1].summary);
    EXPECT_EQ(set_of(drafts[1]).outline(), ann.set().outline());

    state.last_draft_id = drafts[1].id;
    state.last_draft_fp = items[1].fp;
    state.last_draft_packed = items[1].packed;
    state.last_draft_manifest = items[1].manifest;
    // Comparing the whole state shows that the upload changed these four fields and left the
    // others alone.
    EXPECT_EQ(ann.state(), state);
    EXPECT_EQ(ann.queue(), Queue());
}

TEST_F(Uploading, ADraftOutlastsEveryFailureThatIsNoRefusal) {
    ann.save("Bass", "D");
    const auto waiting = ann.queue();
    const std::map<std::string, Fault> faults{
        {"offline", Fault::dropped()},
        {"sign-in expired", Fault::answer(refusal(401, "unauthorized", "Sign in."))},
        {"request timed out", Fault::status(408)},
        {"too many requests", Fault::status(429)},
        {"server down", Fault::status(503)},
        {"a hotel's log-in page", Fault::status(200, "<html>")},
        {"files not there yet", Fault::answer(refusal(409, "missing_files", "Not yet."))},
    };
    // Seven faults at two requests make 14 failed uploads, and after each one the queue must equal
    // the first copy. The one draft posted at the end shows that no failed try had left a version
    // behind.
    for (const auto& [name, fault] : faults) {
        for (const auto* const request : {"POST */blobs/check", "POST */versions"}) {
            service.inject(fault, {request});
            EXPECT_FALSE(ann.upload_drafts()) << name;
            ASSERT_EQ(ann.queue(), waiting) << name << " at " << request;
        }
    }
    must(ann.upload_drafts());
    EXPECT_THAT(posted_drafts(), SizeIs(1));
}

TEST_F(Uploading, ARefusedDraftStopsTheProjectUntilANewOneIsSaved) {
    ann.save("Bass", "D");
    // Unlike the faults above, this answer is final: the draft is dropped and its reason is kept
    // as the queue's stopped text. Catching up then repeats that reason and does not pack the same
    // set again.
    service.inject(Fault::answer(refusal(403, "forbidden", "Your plan is full.")), {"POST */versions"});
    EXPECT_EQ(failure_of(ann.upload_drafts()), "Your plan is full.");
    EXPECT_EQ(ann.queue(), Queue{.stopped = "Your plan is full."});
    EXPECT_EQ(failure_of(catch_up()), "Your plan is full.");

    // No edit is needed, because a refused set does not count as posted. The new draft also lifts
    // the stop.
    ann.save();
    must(catch_up());
    EXPECT_EQ(set_of(posted_drafts().at(0)).outline(), "Bass: D, Drums: four");
}

TEST_F(Uploading, CatchingUpSendsWhatWaitsAndThenTheSetAsItIsOnDisk) {
    ann.save("Bass", "D");
    auto set = ann.set();
    set.track("Bass").notes = "saved while the script was away";
    // Written past Live, so no save is reported and the queue does not know of it. Catching up has
    // to notice the change on disk by itself, after sending what already waits.
    must(set.write(ann.set_path()));

    must(catch_up());
    ASSERT_THAT(posted_drafts(), SizeIs(2));
    EXPECT_EQ(set_of(posted_drafts()[1]).outline(), set.outline());
    EXPECT_THAT(ann.steps(), ElementsAre("upload", "packing", "upload"));

    service.clear_requests();
    must(catch_up());
    // Nothing new on disk means no request at all.
    EXPECT_THAT(service.requests(), IsEmpty());
}

TEST_F(Uploading, ASampleThatIsGoneFromDiskDoesNoHarmWhenTheServiceHasIt) {
    ann.save("Bass", "D");
    ann.save("Bass", "E");
    must(remove_item(ann.folder() / "Samples/kick.wav"));

    // The refusal of the version comes after the files were looked at, so the hashes must have
    // been stored even though this upload failed.
    service.inject(Fault::answer(refusal(409, "missing_files", "Not yet.")), {"POST */versions"});
    EXPECT_FALSE(ann.upload_drafts());
    // The files that are still there were hashed once, for every later look.
    const auto known = must(read_json<std::map<std::string, transfer::Known>>(hashes_file(ann.folder())));
    EXPECT_TRUE(known.contains(path_key(at(ann.folder(), ann.queue().items.at(0).packed))));
    must(ann.upload_drafts());
    EXPECT_THAT(posted_drafts(), SizeIs(2));
}

struct Loss {
    std::string name;
    std::function<void(const Path& folder, const Item& draft)> happen;
};

// Gives the suite its test names, so each loss name may hold letters, digits and underscores
// alone.
void PrintTo(const Loss& loss, std::ostream* out) { *out << loss.name; }

class LostDraft : public Uploading, public testing::WithParamInterface<Loss> {
protected:
    // The draft is complete before the loss happens, so its manifest describes the sample as it
    // was at the save.
    LostDraft() {
        save_with_new_sample("take.wav");
        GetParam().happen(ann.folder(), ann.queue().items.at(0));
    }
};

TEST_P(LostDraft, WaitsAloneAndThenLeavesItsParentsToTheNextDraft) {
    const auto base = head().id;
    const auto merged = seed_version(bob, song()).id;
    // Turns the lost draft into one that stands for a merge, with two parents that the next draft
    // must take over.
    change_first_draft([&](Item& item) {
        item.parent_id = base;
        item.second_parent_id = merged;
        item.merge_id = "the-merge";
    });
    EXPECT_FALSE(ann.upload_drafts());
    EXPECT_THAT(ann.queue().items, SizeIs(1));

    // The heir must not need the lost sample itself, or it could not go up in the sample cases.
    ann.live.edit([](auto& set) { set.remove_track("Vocal"); });
    ann.save("Bass", "D");
    const auto heir = ann.queue().items.at(1);
    // Looks at the queue while the service handles the post. The first item must still carry the
    // merge id then, so a program that ends at this point has not forgotten the merge.
    service.inject(Fault::meanwhile([&] { EXPECT_EQ(ann.queue().items.at(0).merge_id, "the-merge"); }),
                   {.pattern = "POST */versions", .times = standin::always});
    must(ann.upload_drafts());

    const auto drafts = posted_drafts();
    ASSERT_THAT(drafts, SizeIs(1));
    EXPECT_EQ(ann.state().last_draft_fp, heir.fp);
    // The lost draft was never posted, so the heir descends from both of its parents and the merge
    // stays visible in the history.
    EXPECT_EQ(drafts[0].parent_id, base);
    EXPECT_EQ(drafts[0].second_parent_id, merged);
}

TEST_P(LostDraft, IsReplacedByAFreshOneWhenAFlowCatchesUp) {
    // With nothing queued behind the lost draft, the set on disk is packed anew in its place.
    must(catch_up());
    ASSERT_THAT(posted_drafts(), SizeIs(1));
    EXPECT_EQ(set_of(posted_drafts()[0]).outline(), ann.set().outline());
    EXPECT_EQ(ann.queue(), Queue());
}

// "A TAKE" has the same 6 bytes in length as "a take", so a size check would miss that edit and
// the content has to be compared. The cut to one byte changes the size as well.
INSTANTIATE_TEST_SUITE_P(
    , LostDraft,
    testing::Values(
        Loss{"PackedSetGone", [](auto& folder, auto& draft) { must(remove_item(at(folder, draft.packed))); }},
        Loss{"ManifestGone", [](auto& folder, auto& draft) { must(remove_item(at(folder, draft.manifest))); }},
        Loss{"SampleGone", [](auto& folder, auto&) { must(remove_item(folder / "Samples/take.wav")); }},
        Loss{"SampleEdited", [](auto& folder, auto&) { put_file(folder / "Samples/take.wav", "A TAKE"); }},
        Loss{"SampleCut", [](auto& folder, auto&) { put_file(folder / "Samples/take.wav", "a"); }}),
    testing::PrintToStringParamName());

TEST_F(Uploading, AManifestThatCannotBeReadJustNowIsNotLost) {
    ann.save("Bass", "D");
    ann.save("Bass", "E");
    // The manifest exists but cannot be read now. Were it treated as lost, E would go up in place
    // of D, so both drafts must wait.
    const UnreadableFile unreadable(at(ann.folder(), ann.queue().items.at(0).manifest));
    EXPECT_FALSE(ann.upload_drafts());
    EXPECT_THAT(ann.queue().items, SizeIs(2));
}

TEST(NewVersionBody, HoldsOnlyItsKindsKeysAndCutsLongTextsByCharacters) {
    const auto keys = [](const NewVersion& version) {
        std::vector<std::string> names;
        for (const auto& entry : version.to_json().get<Json::object_t>()) names.push_back(entry.first);
        return join(names, " ");
    };
    // A main version has its parent key although none was given, while a summary, changes and a
    // second parent belong to drafts.
    EXPECT_EQ(keys({.kind = "main", .note = "First version"}), "kind manifest note parentId set");
    EXPECT_EQ(keys({.kind = "draft", .parent_id = "v1", .changes = engine::Diff()}),
              "changes kind manifest parentId secondParentId set summary");

    // The ellipsis counts towards the limit: 501 characters become 499 and the sign, 500 in all,
    // and 2001 become 1999 and the sign, 2000 in all.
    const auto body = NewVersion{.note = std::string(501, 'n'), .changes = {{std::string(2001, 's')}}}.to_json();
    EXPECT_EQ(member(body, "note"), std::string(499, 'n') + "…");
    EXPECT_EQ(member(body, "summary"), std::string(1999, 's') + "…");
    // Four characters here take eight bytes in UTF-8, and a limit of 4 leaves them whole. A fifth
    // makes the text too long, so three and the ellipsis remain.
    EXPECT_EQ(truncate("äöüß", 4), "äöüß");
    EXPECT_EQ(truncate("äöüßé", 4), "äöü…");
}

}  // namespace
}  // namespace vendarilo::collab::drafts
