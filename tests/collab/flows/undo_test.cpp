/*
 * Checks that undo puts a copy back to where it stood before its latest merge. Each get_changes
 * that merges leaves a record, and each undo uses up the newest one, so several merges are undone
 * in reverse order. The fixture leaves Bob one version behind with a change of his own, which
 * makes his first get_changes a merge. Work saved after a merge must survive the undo in a file or
 * as a kept copy.
 */
#include "tests/collab/flows/merging_fixture.hpp"

namespace vendarilo::collab::flows {
namespace {

using test::content_of;
using test::failure_of;
using test::must;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::string_view nothing_to_undo = "There is no earlier set to go back to.";

class Undoing : public test::Merging {
protected:
    Undoing() {
        start_project();
        publish(ann, "Keys", "ann");
        bob.save("Bass", "bob");
        must(bob.upload_drafts());
    }

    /// All that an undo has to bring back.
    std::vector<std::string> bobs_copy() {
        const auto folder = bob.folder();
        return {json_text(bob.state()), content_of(bob.set_path()), content_of(base_set_file(folder)),
                content_of(base_manifest_file(folder)), must(bob.live.set_path())};
    }
};

TEST_F(Undoing, WalksBackThroughTheMergesAndLeavesTheirSets) {
    EXPECT_EQ(failure_of(undo(bob)), nothing_to_undo);
    const auto at_first = bobs_copy();
    must(get_changes(bob));
    const auto after_one = bobs_copy();
    publish(ann, "Pad", "ann");
    must(get_changes(bob));
    bob.save("Voice", "after the merge");

    must(undo(bob));
    EXPECT_EQ(bobs_copy(), after_one);
    must(undo(bob));
    EXPECT_EQ(bobs_copy(), at_first);
    EXPECT_EQ(failure_of(undo(bob)), nothing_to_undo);
    // Undo switches back to the earlier file and leaves the merged one as it is, so the Voice
    // saved there is not lost.
    EXPECT_EQ(outline_of(bob.folder() / "Song (v3).als"),
              "Bass: bob, Drums: four, Keys: ann, Pad: ann, Voice: after the merge");

    // Bob's base is old again, so sharing is refused until he merges once more. That merge starts
    // from the restored set and therefore lacks Voice.
    EXPECT_EQ(member(must(share(bob)), "behind"), true);
    must(get_changes(bob));
    EXPECT_EQ(bob.set().outline(), "Bass: bob, Drums: four, Keys: ann, Pad: ann");
}

TEST_F(Undoing, InPlaceItKeepsTheMergedSetFirst) {
    // Merges now write into Song.als itself, so undo overwrites the only file with the later work
    // and has to keep a copy of it first.
    merge_in_place(bob);
    const auto before = bobs_copy();
    EXPECT_EQ(member(must(get_changes(bob)), "setName"), "Song.als");
    bob.save("Voice", "after the merge");

    must(undo(bob));
    EXPECT_EQ(bobs_copy(), before);
    EXPECT_EQ(bob.live.set().outline(), "Bass: bob, Drums: four");
    EXPECT_THAT(kept_copies(bob), ElementsAre("go_back: Bass: bob, Drums: four, Keys: ann, Voice: after the merge",
                                              "merge: Bass: bob, Drums: four"));
}

TEST_F(Undoing, BringsBackAnOldSetThatWasDeleted) {
    const auto before = bobs_copy();
    must(get_changes(bob));
    // With the old file gone, undo depends on the copy that the merge put aside.
    must(remove_item(bob.folder() / "Song.als"));
    must(undo(bob));
    EXPECT_EQ(bobs_copy(), before);
}

TEST_F(Undoing, TakesOnlyTheMergesDraftOutOfTheQueue) {
    // The failed check keeps the drafts on this computer: the merge's own draft comes first and
    // the later save's second.
    service.inject(standin::Fault::status(503), {"POST */blobs/check"});
    must(get_changes(bob));
    bob.save("Voice", "after the merge");
    const auto queued = bob.queue().items;
    ASSERT_EQ(queued.size(), 2);
    {
        // Undo must find out that it cannot read the queue before it changes the state, so the
        // base is still 2. The block ends the obstruction before the retry.
        const test::UnreadableFile unreadable(drafts::queue_file(bob.folder()));
        EXPECT_THAT(failure_of(undo(bob)), testing::StartsWith("Could not read "));
        EXPECT_EQ(bob.state().base_number, 2);
    }

    must(undo(bob));
    // The save's draft is the user's work and stays, while the merge's draft would describe a set
    // that was just undone.
    EXPECT_THAT(bob.queue().items, ElementsAre(queued[1]));
    must(get_changes(bob));
    EXPECT_EQ(bob.set().outline(), "Bass: bob, Drums: four, Keys: ann");
    EXPECT_THAT(bob.queue().items, IsEmpty());
}

TEST_F(Undoing, ADraftThatStaysQueuedDoesNotTieTheEarlierSetToTheHead) {
    must(get_changes(bob));
    bob.save("Voice", "after the merge");
    // As switching to the head for live work leaves it.
    must(drafts::update_queue(bob.hold(), [&](drafts::Queue& queue) { queue.items.at(0).parent_id = head().id; }));

    must(undo(bob));
    // If the queued draft's parent were taken as the set's base, Bob would seem up to date and
    // Ann's Keys would never come back.
    must(get_changes(bob));
    EXPECT_EQ(bob.set().outline(), "Bass: bob, Drums: four, Keys: ann");
}

TEST_F(Undoing, ADamagedRecordIsNotSkipped) {
    must(get_changes(bob));
    // The name sorts after every real record, so undo meets this one first. Falling back to an
    // older record would undo the wrong merge.
    test::put_file(before_merge_dir(bob.folder()) / "99990101T000000.000Z.json", "{");
    const auto before = bobs_copy();
    EXPECT_THAT(failure_of(undo(bob)), testing::HasSubstr("is damaged"));
    EXPECT_EQ(bobs_copy(), before);
}

}  // namespace
}  // namespace vendarilo::collab::flows
