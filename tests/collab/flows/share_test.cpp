/*
 * Covers how a copy's set on disk becomes the project's head through share_on and
 * collab_save_version. Each share compares the copy's base with the head and then posts a version,
 * reports that the copy is behind, asks about losses, or keeps the work as a version beside the
 * head. The ShareMode and the state of the live session decide between these. After a post the
 * copy's base files and state must match the new head, since the next share and the next merge
 * start from them. Plug-in settings that a copy cannot hold are carried over from the head.
 */
#include "collab/flows/share.hpp"

#include "base/files.hpp"
#include "collab/command_bodies.hpp"
#include "collab/flows/get_changes.hpp"
#include "collab/flows/local.hpp"
#include "collab/flows/losses.hpp"
#include "collab/store/folder.hpp"
#include "tests/collab/support/studio.hpp"

namespace vendarilo::test {
namespace {

namespace flows = collab::flows;
using flows::ShareMode;
using standin::Fault;
using standin::ToySet;
using testing::ElementsAre;
using testing::IsEmpty;

class Sharing : public Studio {
protected:
    // The note has blanks around it on purpose, and the head should store it as "A note".
    Result<Json> share(Musician& who, const ShareMode& mode = {}, bool live = false) {
        return as_page_json(who.run([&] { return flows::share_on(who.collab, project, " A note\n", live, mode); }));
    }

    // Takes the command's path instead of calling the flow, so the live session in the
    // application's state has a say as well.
    Result<Json> save_version(Musician& who, bool sure) {
        return as_page_json(who.run([&] { return collab::collab_save_version(who.collab, project, "", sure); }));
    }

    /// The answer for the share that made the present head.
    Json shared(const Json& from_owner = Json::array()) const {
        return {{"versionId", head().id}, {"number", as_json(head().number)}, {"fromOwner", from_owner}};
    }

    std::vector<standin::Version> kept_versions() const { return service.project(project).versions_of_kind("kept"); }

    Json behind = json(R"({"behind": true})");
    Json nothing_to_share = json(R"({"nothingToShare": true, "message": "There are no changes to share."})");
};

TEST_F(Sharing, MakesTheSetOnDiskTheHeadAndTheBase) {
    start_project();
    EXPECT_EQ(must(share(bob)), nothing_to_share);
    const auto first = head().id;

    // A save that the application has not heard of is shared too.
    auto set = bob.set();
    set.track("Vox").samples = {path_text(bob.home / "take.wav")};
    put_file(bob.home / "take.wav", "the take");
    must(set.write(bob.set_path()));
    // Drops what the page has received so far, so that the steps checked below come from the next
    // share alone.
    bob.page.forget();

    const auto answer = must(share(bob));
    EXPECT_EQ(answer, shared());
    EXPECT_EQ(head().number, 2);
    EXPECT_EQ(head().note, "A note");
    EXPECT_EQ(head().parent_id, first);
    // The draft of the shared set is the second parent, which ties the version to the work it came
    // from.
    EXPECT_EQ(head().second_parent_id, posted_drafts().back().id);
    EXPECT_THAT(head().summary, testing::HasSubstr("Vox"));
    EXPECT_THAT(bob.steps(), ElementsAre("packing", "upload", "saving"));
    EXPECT_EQ(bob.state().base_version_id, head().id);
    EXPECT_EQ(bob.state().base_number, 2);
    // The base manifest on disk has to list the same files as the head, or the next comparison
    // would find changes that nobody made.
    EXPECT_EQ(json(content_of(collab::base_manifest_file(bob.folder()))).at("files"), head().manifest.at("files"));
    EXPECT_EQ(must(share(bob)), nothing_to_share);

    must(flows::get_changes(ann.collab, project));
    // The sample came from outside the project folder, so this shows that packing brought its
    // content along for the others.
    EXPECT_EQ(content_of(ann.folder() / ann.set().track("Vox").samples.at(0)), "the take");

    // Ann's set has a versioned name by now, which is her own affair.
    ann.save("Bass", "D A");
    must(share(ann));
    EXPECT_EQ(head().set_name, "Song.als");
}

TEST_F(Sharing, NeverReplacesAHeadThatTheCopyHasNotSeen) {
    start_project();
    bob.save("Bass", "mine");
    must(bob.upload_drafts());
    const auto before = bob.state();

    // Ann's version lands while Bob's post is on its way. His first share thus learns only from
    // the service that he is behind.
    service.inject(Fault::meanwhile([&] { seed_version(ann, song()); }), {"POST */versions"});
    EXPECT_EQ(must(share(bob)), behind);
    service.clear_requests();
    EXPECT_EQ(must(share(bob)), behind);
    // The second share sees the newer head beforehand and must stop without posting anything.
    EXPECT_THAT(service.requests("POST *"), IsEmpty());

    EXPECT_EQ(head().author.email, ann.email);
    EXPECT_EQ(bob.state(), before);
}

TEST_F(Sharing, OnlyTheOwnerMayRemoveFiles) {
    start_project();
    // Both make the same removal, so the role is the only difference between the refusal and the
    // success.
    for (auto* const who : {&ann, &bob}) {
        who->live.edit([](ToySet& set) { set.remove_track("Drums"); });
        who->save();
    }
    EXPECT_EQ(failure_of(share(bob)),
              "Only the Owner can remove files from the project. Put these back, or ask the Owner: Samples/kick.wav");
    // The refused share must leave Bob on version 1, with his removal still unshared.
    EXPECT_EQ(bob.state().base_number, 1);
    must(share(ann));
    EXPECT_EQ(set_of(head()).outline(), "Bass: C G");
}

/// Ann has added a track since Bob's base, and Bob has changed the bass.
class SharingLiveWork : public Sharing {
protected:
    SharingLiveWork() {
        start_project();
        // This is 2026-01-01T00:00:00.000Z. Versions made from here on carry that time, which the
        // session tests below compare to the millisecond, while version 1 was made before the
        // clock was set.
        service.set_time(WallTime(1767225600s));
        bob.save("Bass", "mine");
    }

    void ann_adds_keys() {
        ann.save("Keys", "Am");
        must(share(ann));
    }

    // The project id goes into both the session and its view, so the two never disagree. Project
    // and state vary separately because saving looks at both.
    void set_bobs_session(const std::string& project_id, const std::string& state) {
        *bob.collab.ACTIVE.lock() =
            collab::ActiveSession{.view = {.project_id = project_id, .state = state}, .project_id = project_id};
    }

    Json keys = json(R"([{"track": "Keys", "device": "everything", "format": "", "what": "track"}])");
};

TEST_F(SharingLiveWork, AVersionThatWouldLoseSomethingIsKeptBesideTheHeadOnce) {
    ann_adds_keys();
    const auto before = head().id;
    // The number is null because a kept version takes no place in the numbered history.
    const Json kept{{"kept", true}, {"lost", keys}, {"number", nullptr}};
    EXPECT_EQ(must(share(bob, {ShareMode::Check}, true)), kept);
    // Repeating the same share answers the same but keeps no second copy, so retries do not pile
    // up versions.
    EXPECT_EQ(must(share(bob, {ShareMode::Check}, true)), kept);

    ASSERT_EQ(kept_versions().size(), 1);
    EXPECT_EQ(kept_versions().at(0).note, "Live work, kept next to version 2, which has everything on Keys");
    EXPECT_EQ(set_of(kept_versions().at(0)).outline(), "Bass: mine, Drums: four");
    EXPECT_EQ(head().id, before);
    EXPECT_EQ(bob.state().base_number, 1);

    bob.save("Bass", "mine again");
    // A changed set is kept anew. So is an unchanged set once the head has moved on, which
    // together with the first makes three.
    must(share(bob, {ShareMode::Check}, true));
    seed_version(ann, ann.set());
    must(share(bob, {ShareMode::Check}, true));
    EXPECT_EQ(kept_versions().size(), 3);
}

TEST_F(SharingLiveWork, AtItsEndOnlyAHeadMadeDuringTheSessionIsReplaced) {
    seed_version(ann, song());
    const auto ended = [&](const std::string& since) {
        return must(share(bob, {ShareMode::LiveEnd, since, "2026-01-01T01:00:00.000Z"}, true));
    };
    // The session began one millisecond after version 2 was made, so that head is not its own
    // work. Bob's set is kept although nothing would be lost, as the empty list shows.
    EXPECT_EQ(ended("2026-01-01T00:00:00.001Z"), json(R"({"kept": true, "lost": [], "number": null})"));
    EXPECT_EQ(kept_versions().at(0).note, "Live work, kept next to version 2");

    // The start of the session counts as part of it: a head made at exactly that time is replaced.
    EXPECT_EQ(ended("2026-01-01T00:00:00.000Z").at("number"), 3);
    EXPECT_EQ(set_of(head()).outline(), "Bass: mine, Drums: four");
}

TEST_F(SharingLiveWork, AtItsEndTheCopysOwnBaseIsReplacedWheneverItWasMade) {
    const auto shared =
        must(share(bob, {ShareMode::LiveEnd, "2026-01-01T00:00:00.001Z", "2026-01-01T01:00:00.000Z"}, true));
    EXPECT_EQ(shared.at("number"), 2);
    EXPECT_THAT(kept_versions(), testing::IsEmpty());
}

TEST_F(SharingLiveWork, SavingAVersionAsksBeforeItLosesSomething) {
    ann_adds_keys();
    // A session that is still joining, or one for another project, gives no right to replace the
    // head, even when the user is sure.
    set_bobs_session(project, "joining");
    EXPECT_EQ(must(save_version(bob, true)), behind);
    set_bobs_session("another", "live");
    EXPECT_EQ(must(save_version(bob, true)), behind);

    set_bobs_session(project, "live");
    // The number in the question is that of the head at stake, here Ann's version 2.
    EXPECT_EQ(must(save_version(bob, false)), (Json{{"losing", keys}, {"number", 2}}));
    EXPECT_EQ(must(save_version(bob, true)).at("number"), 3);
    EXPECT_EQ(set_of(head()).outline(), "Bass: mine, Drums: four");
}

TEST_F(SharingLiveWork, AComparisonThatFailsPostsNothingUnlessTheUserIsSure) {
    must(bob.engine.fail_command("losses"));
    // A null list means that the losses are unknown, which differs from an empty list. Check has
    // no user to ask and fails, while Sure goes ahead without the comparison.
    EXPECT_EQ(must(share(bob, {ShareMode::Ask})), json(R"({"losing": null, "number": 1})"));
    EXPECT_THAT(failure_of(share(bob, {ShareMode::Check})), testing::StartsWith("The set engine could not do this: "));
    EXPECT_EQ(head().number, 1);
    EXPECT_EQ(must(share(bob, {ShareMode::Sure})).at("number"), 2);
}

TEST_F(SharingLiveWork, SureStillCarriesWhatTheQuestionDidNotList) {
    // The edit reaches the service with the save in ann_adds_keys, so version 2 has both the
    // plug-in and the Keys track.
    ann.live.edit([](ToySet& set) { set.track("Bass").plugins = {{"Fuzz", "warm"}}; });
    ann_adds_keys();
    set_bobs_session(project, "live");
    // The question names only the track. The plug-in can be carried over, so it is no loss to ask
    // about.
    EXPECT_EQ(must(save_version(bob, false)).at("losing"), keys);

    const auto answer = must(save_version(bob, true));
    EXPECT_EQ(answer, shared(json(R"([{"track": "Bass", "device": "Fuzz", "format": "VST3", "what": "device"}])")));
    // The bass ends up with Bob's notes and Ann's plug-in, and the manifest has to name the
    // plug-in too.
    EXPECT_EQ(set_of(head()).track("Bass"),
              (standin::ToyTrack{.name = "Bass", .notes = "mine", .plugins = {{"Fuzz", "warm"}}}));
    EXPECT_EQ(head().manifest.at("plugins"), json(R"([{"name": "Fuzz", "format": "VST3"}])"));
}

TEST(KeptNote, NamesThreeLossesAndCountsTheRest) {
    // Each entry gives the track first and then the device, so {"A", "a"} reads "a on A". Five
    // losses leave two to count.
    const std::vector<collab::engine::Lost> lost = {{"A", "a"}, {"B", "b"}, {"C", "c"}, {"D", "d"}, {"E", "e"}};
    EXPECT_EQ(flows::kept_note(7, lost), "Live work, kept next to version 7, which has a on A, b on B, c on C, 2 more");
}

/// Bob lacks the plug-in on the bass, so his Live saves the set without its settings.
class SharingWithoutAPlugIn : public Sharing {
protected:
    SharingWithoutAPlugIn() {
        auto set = song();
        set.track("Bass").plugins = {{"Fuzz", "warm"}};
        // The plug-in has to be missing before Bob gets his copy, so that no save of his ever
        // holds the settings.
        must(bob.engine.set_missing_plugins({"Fuzz"}));
        start_project(set);
    }

    std::string heads_settings() const { return set_of(head()).track("Bass").plugins.at(0).data; }

    Json fuzz = json(R"([{"track": "Bass", "device": "Fuzz", "format": "VST3", "what": "settings"}])");
};

TEST_F(SharingWithoutAPlugIn, CarriesItsSettingsIntoEveryVersion) {
    // Bob's saved set lacks the settings, but that gap is not a change of his and must not be
    // offered as one.
    bob.save();
    EXPECT_EQ(must(save_version(bob, false)), nothing_to_share);

    bob.save("Drums", "five");
    const auto answer = must(save_version(bob, false));
    EXPECT_EQ(answer, shared(fuzz));
    EXPECT_EQ(heads_settings(), "warm");
    // The share put settings into the head that Bob's own set still lacks, and the local info
    // tells him where.
    EXPECT_EQ(as_json(flows::local_info(bob.collab, project)).at("newer"),
              json(R"([{"track": "Bass", "device": "Fuzz"}])"));

    // Having installed the plug-in does not bring the settings into the set that Live has open.
    must(bob.engine.set_missing_plugins({}));
    bob.save("Drums", "six");
    must(save_version(bob, false));
    EXPECT_EQ(set_of(head()).track("Drums").notes, "six");
    EXPECT_EQ(heads_settings(), "warm");
}

TEST_F(SharingWithoutAPlugIn, ACarryThatFailsTurnsIntoTheQuestion) {
    bob.save("Drums", "five");
    must(bob.engine.fail_command("carry"));
    // Posting without the settings would drop them silently, so a failed carry asks first and
    // leaves the head at version 1.
    EXPECT_EQ(must(save_version(bob, false)), (Json{{"losing", fuzz}, {"number", 1}}));
}

class SharingWithAFailedWrite : public SharingWithoutAPlugIn, public testing::WithParamInterface<std::string> {};

TEST_P(SharingWithAFailedWrite, LosesNoSettingsLater) {
    bob.save("Drums", "five");
    // A folder under the temporary file's name makes writing that one file fail. The drafts go up
    // before it exists, so the failure strikes the save itself.
    const auto obstacle = collab::meta_dir(bob.folder()) / (GetParam() + ".tmp");
    must(bob.upload_drafts());
    must(create_folder(obstacle));
    ASSERT_FALSE(save_version(bob, false));
    // The version was posted although the save reports a failure, which leaves the copy's files
    // behind the service.
    ASSERT_EQ(head().number, 2);
    must(remove_tree(obstacle));

    // From here the engine no longer counts Fuzz as missing, yet Bob's set still lacks its
    // settings. They survive only if the interrupted save is made good.
    must(bob.engine.set_missing_plugins({}));
    bob.save("Drums", "six");
    must(flows::get_changes(bob.collab, project));
    must(save_version(bob, false));
    EXPECT_EQ(set_of(head()).track("Drums").notes, "six");
    EXPECT_EQ(heads_settings(), "warm");
}

// These files are written once the version is on the service, and each gets its own run because
// stopping at a different one leaves a different mixture of old and new.
INSTANTIATE_TEST_SUITE_P(AfterPosting, SharingWithAFailedWrite,
                         testing::Values("carried.json", "base.als", "base-manifest.json", "state.json"));

}  // namespace
}  // namespace vendarilo::test
