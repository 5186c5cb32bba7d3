#include "collab/flows/reviews.hpp"

#include "tests/collab/flows/merging_fixture.hpp"

namespace vendarilo::collab::flows {
namespace {

using test::failure_of;
using test::json;
using test::must;
using testing::IsEmpty;

constexpr std::string_view listen_first = "Listen to the changes first.";

/// Bob sends, Ann listens.
class Reviewing : public test::Merging {
protected:
    // The project must exist before its review flow is switched on. The preview's name carries the
    // author and not the review, so two reviews by Bob compete for the same path.
    Reviewing() {
        start_project();
        service.set_review_flow(project, true);
        preview = ann.folder() / "Song (review - Bob).als";
    }

    Result<Json> send(std::string_view note) {
        return test::as_page_json(bob.run([&] { return send_for_review(bob.collab, project, note); }));
    }

    // Saves build on Bob's current set, so a later draft also contains the tracks of the earlier
    // ones.
    std::string send_track(std::string_view track, std::string_view note = "") {
        bob.save(track, "bob");
        return must(text_of(member(must(send(note)), "reviewId")));
    }

    Result<Json> listen(const std::string& review) {
        return test::as_page_json(ann.run([&] { return review_open(ann.collab, project, review); }));
    }

    Result<Json> accept(const std::string& review, std::string_view note = "") {
        return test::as_page_json(ann.run([&] { return review_accept(ann.collab, project, review, note); }));
    }

    Result<> close(const std::string& review) { return review_close(ann.collab, project, review); }

    Path preview;
};

TEST_F(Reviewing, AnAcceptedDraftReachesBothCopies) {
    EXPECT_EQ(failure_of(send("")), "There are no changes to send.");
    record(bob, "Voice", "Samples/voice.wav");
    // The service should end up with a note of at most 500 characters: the leading space goes, and
    // 600 letters become 499 plus the ellipsis.
    const auto review = send_track("Voice", " " + std::string(600, 'x'));
    const auto draft = posted_drafts().back();
    // Ann publishes after Bob has sent, so the accepted version has to be a real merge: its first
    // parent is this head and its second is Bob's draft.
    publish(ann, "Keys", "ann");
    const auto listened_to = head();
    const auto anns_state = ann.state();
    EXPECT_EQ(failure_of(accept(review)), listen_first);

    EXPECT_EQ(must(listen(review)), json(R"({"opened":true,"lines":["Bob added Voice"],"author":"Bob"})"));
    EXPECT_EQ(ann.live.set_path(), preview);
    EXPECT_EQ(test::content_of(ann.folder() / "Samples/voice.wav"), "Voice");

    // A blank note from the reviewer falls back on the sender's. The number is 3 because the
    // project starts at 1 and Ann's Keys made 2.
    const auto accepted = must(accept(review, " \n"));
    EXPECT_EQ(accepted, (Json{{"versionId", head().id}, {"number", 3}}));
    EXPECT_EQ(head().parent_id, listened_to.id);
    EXPECT_EQ(head().second_parent_id, draft.id);
    EXPECT_EQ(head().note, std::string(499, 'x') + "…");
    EXPECT_EQ(head().summary, "added Voice");
    // Accepting moves the project's head but not Ann's base, so she still has to get the changes
    // like anyone else.
    EXPECT_EQ(ann.state(), anns_state);
    EXPECT_EQ(ann.live.set_path(), ann.set_path());
    EXPECT_FALSE(path_exists(preview));
    EXPECT_THAT(merge_files(ann), IsEmpty());
    EXPECT_EQ(failure_of(listen(review)), "This review is no longer open.");

    for (auto* const who : {&ann, &bob}) {
        must(get_changes(*who));
        EXPECT_EQ(who->set().outline(), "Bass: C G, Drums: four, Keys: ann, Voice: bob");
    }
}

TEST_F(Reviewing, SamplesThatTheDraftOrMainChangedAreAcceptedAndTheReviewersStay) {
    auto set = song();
    set.track("Drums").samples.emplace_back("Samples/snare.wav");
    const Files older{{"Samples/kick.wav", "the kick"}, {"Samples/snare.wav", "the snare"}};
    seed_version(ann, set, older);
    for (auto* const who : {&ann, &bob}) must(get_changes(*who));

    // Bob changes only the kick, and main changes only the snare after he has sent. The accepted
    // version has to take each file from the side that changed it.
    test::put_file(bob.folder() / "Samples/kick.wav", "Bob's kick");
    const auto review = send_track("Voice");
    seed_version(ann, set, {{"Samples/kick.wav", "the kick"}, {"Samples/snare.wav", "a newer snare"}});

    must(listen(review));
    must(accept(review));
    EXPECT_EQ(files_of_head(), (Files{{"Samples/kick.wav", "Bob's kick"}, {"Samples/snare.wav", "a newer snare"}}));
    // Ann's folder still holds the older samples, because the preview may not overwrite files that
    // her own set uses.
    for (const auto& [path, content] : older) EXPECT_EQ(test::content_of(ann.folder() / path), content);
}

TEST_F(Reviewing, WhenMainMovedOnItIsListenedToAgain) {
    const auto review = send_track("Voice", "Bob's note");
    must(listen(review));
    auto newer = song();
    newer.track("Keys").notes = "ann";
    seed_version(ann, newer);

    // The refused accept has already opened a fresh preview on the new head, so the next accept
    // needs no separate listen.
    EXPECT_EQ(must(accept(review)), json(R"({
        "listenAgain": true, "message": "Main changed while you listened. Listen again.",
        "review": {"opened": true, "lines": ["Bob added Voice"], "author": "Bob"}})"));
    // A note from the reviewer replaces Bob's and is trimmed.
    must(accept(review, " Ann's note "));
    EXPECT_EQ(set_of(head()).outline(), "Bass: C G, Drums: four, Keys: ann, Voice: bob");
    EXPECT_EQ(head().note, "Ann's note");
}

TEST_F(Reviewing, AnOldPreviewIsNotAcceptedOverANewHead) {
    const auto review = send_track("Bass");
    must(listen(review));
    // The new head changes the same track as Bob's draft, so the fresh preview cannot be built
    // without a choice.
    seed_version(ann, {{{"Bass", "ann"}, song().track("Drums"), {"Keys", "ann"}}});

    EXPECT_EQ(member(member(must(accept(review)), "review"), "mergeId"), review);
    // The conflict leaves no preview that may be accepted, although Ann listened to this review
    // earlier.
    EXPECT_EQ(failure_of(accept(review)), listen_first);

    // Here "theirs" picks Bob's bass over the one in the head.
    EXPECT_EQ(member(must(resolve(ann, review, json(R"({"Bass":"theirs"})"))), "opened"), true);
    must(accept(review));
    EXPECT_EQ(set_of(head()).outline(), "Bass: bob, Drums: four, Keys: ann");
}

TEST_F(Reviewing, TwoReviewsByOneAuthorDoNotShareAPreview) {
    const auto first = send_track("Voice");
    const auto second = send_track("Pad");
    const auto conflicting = send_track("Bass");
    publish(ann, "Bass", "ann");
    must(listen(first));
    must(listen(second));
    // A review with conflicts opens nothing, so the second review's preview stays the current one.
    EXPECT_TRUE(must(listen(conflicting)).contains("conflicts"));

    for (const auto& other : {first, conflicting}) {
        EXPECT_EQ(failure_of(accept(other)), listen_first);
        // Closing the other reviews must leave the shared preview path alone, or accepting the
        // second would fail.
        must(close(other));
    }
    must(accept(second));
    EXPECT_EQ(set_of(head()).outline(), "Bass: ann, Drums: four, Voice: bob, Pad: bob");
}

TEST_F(Reviewing, ARefusalLeavesThePreviewUntilTheReviewIsClosed) {
    const auto review = send_track("Voice");
    must(listen(review));
    // Only the post of the version is refused, which comes after the preview has been checked. Ann
    // can then still hear what she tried to accept.
    service.inject(
        standin::Fault::answer(standin::refusal(403, "files_removed", "No.", json(R"({"paths":["a","b"]})"))),
        {"POST */versions"});
    EXPECT_EQ(failure_of(accept(review)),
              "Only the Owner can remove files from the project. These files would be removed: a, b");
    EXPECT_TRUE(path_exists(preview));

    EXPECT_EQ(failure_of(close("")), "That id is not valid.");
    must(close(review));
    EXPECT_FALSE(path_exists(preview));
    EXPECT_THAT(merge_files(ann), IsEmpty());
    // Closing a review that is already closed succeeds.
    must(close(review));
}

}  // namespace
}  // namespace vendarilo::collab::flows
