/*
 * Joins live work with a set that differs from the session's version, and checks that the set is
 * switched without loss of the user's work. A switch fetches the version's files, keeps a copy of
 * the user's set, replaces set, base and state, and asks Live to open the result; the script is
 * given the session after that. Between the write and the load, Live still holds the old set, and
 * many tests stop there with switch_until_live_is_asked() or switch_that_live_never_loads(). What
 * Live saves next then decides which base the work belongs to, and a share after get_changes()
 * shows whether anything was lost.
 */
#include "account/settings.hpp"
#include "base/atomic_file.hpp"
#include "base/files.hpp"
#include "collab/autosave/autosave.hpp"
#include "collab/carried/carried.hpp"
#include "collab/flows/get_changes.hpp"
#include "collab/flows/undo.hpp"
#include "collab/kept/kept.hpp"
#include "collab/live_session/question.hpp"
#include "collab/store/folder.hpp"
#include "collab/store/unloaded_set.hpp"
#include "tests/collab/live_session/live_studio.hpp"

namespace vendarilo::test {
namespace {

using standin::Fault;
using testing::IsEmpty;
using testing::SizeIs;

class Switching : public LiveStudio {
protected:
    /// What a failed switch must leave as it was.
    static std::vector<std::string> set_and_base(Musician& who) {
        // Two snapshots can be compared whole, since the entries come in a fixed order. The queue
        // is represented by its length, the rest by file contents.
        const auto folder = who.folder();
        return {content_of(who.set_path()),
                content_of(collab::base_set_file(folder)),
                content_of(collab::base_manifest_file(folder)),
                content_of(collab::state_file(folder)),
                std::to_string(who.queue().items.size()),
                content_of(folder / "Samples/kick.wav")};
    }

    /// A version with Bob's bass and kick, over a kick that Ann has edited too.
    void bob_and_ann_change_the_kick() {
        // Both differ from the first version's sample, so a switch must replace Ann's file, and
        // taking the switch back must restore it.
        seed_version(bob, song_with_bass("Bob's"), {{"Samples/kick.wav", "Bob's kick"}});
        put_file(ann.folder() / "Samples/kick.wav", "Ann's kick");
    }

    /// Starts Ann's join, and returns once the switched set has been handed to a Live that does not load it yet.
    auto switch_until_live_is_asked() {
        // Live must be told to ignore opens before the join starts, or it could load the set
        // before the test looks.
        ann.live.faults.lock()->ignores_opens = true;
        ann.collab.live.be_patient(1h);
        auto joined = ann.in_background([this] { return join(ann, switching); });
        // A 60 s sleeper on the network clock is the sign that the switch now waits for Live. The
        // set on disk is the new one by then, while Live holds the old one.
        ann.network_clock.await_sleeper(60s);
        return joined;
    }

    void get_changes(Musician& who) {
        must(who.run([&] { return collab::flows::get_changes(who.collab, project); }));
    }

    // The drums set this version apart from song_with_bass("Bob's"), so an outline shows which of
    // the two was merged.
    static standin::ToySet song_with_newer_drums() {
        auto set = song_with_bass("Bob's");
        set.track("Drums").notes = "swing";
        return set;
    }

    /// The script loses the connection and connects again, naming the set that Live still holds.
    static void reconnect(Musician& who) {
        who.live.disconnect();
        who.live.connect();
        // Without the greeting a later step could run before the application knows of the new
        // connection.
        if (!who.live.await_greeting()) abandon("Live did not connect again");
    }

    /// The page's share, which asks before it drops anything.
    Result<collab::flows::ShareAnswer> share_from_page(Musician& who) {
        return collab::flows::share_on(who.collab, project, "", false, {collab::flows::ShareMode::Ask});
    }

    /// Bob's session works from the first version, while Ann's keys went into main after it. Ann's join then switches
    /// her set to the older version.
    void main_moves_on_from_the_session() {
        go_live(bob);
        ann.save("Keys", "Am");
        share(ann);
    }

    /// Ann's keys are still in main, beside the work that she did on the older version.
    void expect_main_to_keep_the_keys(std::string_view outline) {
        // Merging first puts the base to the test: if the older version's set were taken for work
        // on the newest one, its lack of Keys would read as a deletion and the share would drop
        // them from main.
        get_changes(ann);
        share(ann);
        EXPECT_EQ(set_of(head()).outline(), outline);
    }

    /// Ann's join switches the set, and gives up on a Live that does not load it.
    void switch_that_live_never_loads() {
        auto joined = switch_until_live_is_asked();
        // The clock moves only when a 60 s sleeper is there, and as often as needed until the join
        // is ready, so the helper does not depend on how many times the switch sleeps.
        const bool ended = eventually([&] {
            if (ann.network_clock.has_sleeper(60s)) ann.network_clock.advance(60s);
            return joined.wait_for(0s) == std::future_status::ready;
        });
        if (!ended) abandon("the switch waits on");
        EXPECT_EQ(failure_of(joined.get()), "Open Song in Live to continue.");
    }
};

TEST_F(Switching, ReplacesTheSetAndKeepsAllThatTheUserHad) {
    const auto version = seed_version(bob, song_with_bass("Bob's"), {{"Samples/kick.wav", "Bob's kick"}});
    ann.save("Keys", "Am");
    const auto folder = ann.folder();
    // Read before the join, because the switch replaces this file.
    const auto own_set = content_of(ann.set_path());
    must(collab::carried::add(folder, {json(R"({"track": "Keys"})")}));

    const auto answer = go_live(ann, switching);
    // The project starts with version 1 and Bob's seed is version 2.
    EXPECT_EQ(member(answer, "switchedTo"), 2);
    EXPECT_EQ(ann.live.set().outline(), "Bass: Bob's, Drums: four");
    EXPECT_EQ(started_from(ann), version.id);
    EXPECT_EQ(ann.state().base_version_id, version.id);
    EXPECT_EQ(ann.state().base_number, 2);
    EXPECT_EQ(json(content_of(collab::base_manifest_file(folder))), version.manifest);
    EXPECT_EQ(content_of(folder / "Samples/kick.wav"), "Bob's kick");
    // The note on Keys belonged to the set that was replaced, so it must not apply to the new one.
    EXPECT_THAT(collab::carried::stale(folder), IsEmpty());

    // The user's set is kept twice: under the name given in the answer, and among the kept copies
    // together with its old base and samples.
    EXPECT_EQ(content_of(folder / must(text_of(member(answer, "copy")))), own_set);
    const auto kept = collab::kept::all(folder, "");
    ASSERT_THAT(kept, SizeIs(1));
    EXPECT_EQ(kept[0].why, "version");
    // The id of a kept copy is the stem of its files: id.als is the set, id.base.als its base, and
    // the folder named id holds the samples that were replaced.
    const auto stamp = collab::before_merge_dir(folder) / kept[0].id;
    EXPECT_EQ(content_of(with_ending(stamp, ".als")), own_set);
    EXPECT_EQ(content_of(with_ending(stamp, ".base.als")), song().text());
    EXPECT_EQ(content_of(stamp / "Samples/kick.wav"), "the kick");
}

TEST_F(Switching, OnlyMovesTheBaseOfASetThatEqualsTheVersion) {
    seed_version(bob, song_with_bass("the same idea"));
    ann.save("Bass", "the same idea");
    // An unchanged stamp shows that the file was not rewritten, which equal contents alone would
    // not.
    const auto set_stamp = collab::transfer::file_stamp(ann.set_path());

    // No consent is given here, and none is needed: the set already equals version 2, so just the
    // base moves, with no copy and no open.
    EXPECT_EQ(go_live(ann), json(R"({"joined": true, "peers": [], "switchedTo": 2, "copy": null})"));
    EXPECT_EQ(ann.state().base_version_id, head().id);
    EXPECT_EQ(collab::transfer::file_stamp(ann.set_path()), set_stamp);
    EXPECT_THAT(collab::kept::all(ann.folder(), ""), IsEmpty());
    EXPECT_THAT(ann.tool_calls("open"), IsEmpty());
}

TEST_F(Switching, ToAnOlderVersionDoesNotMakeTheNewerOnesWorkReadAsDeleted) {
    const auto first = head().id;
    go_live(bob);
    ann.save("Keys", "Am");
    share(ann);
    const auto shared_draft = ann.state().last_draft_id;
    // This draft still waits in the queue when the switch comes. Its parent must stay the shared
    // draft, not become the version switched to.
    ann.save("Keys", "Am F");

    go_live(ann, switching);
    ann.save("Drums", "swing");
    must(collab::flows::get_changes(ann.collab, project));
    share(ann);
    // Keys come from version 2 and the swing from the switched set. They read Am, not Am F,
    // because the later edit was in the set that the switch replaced.
    EXPECT_EQ(set_of(head()).outline(), "Bass: C G, Drums: swing, Keys: Am");

    const auto drafts = posted_drafts();
    EXPECT_EQ(drafts.at(1).parent_id, shared_draft) << "the draft that was waiting at the switch";
    EXPECT_EQ(drafts.at(2).parent_id, first) << "the switched set";
}

TEST_F(Switching, AListenersCopyMakesNoDraft) {
    service.add_member(project, bob.email, standin::Role::Listener);
    bob.receive_copy();
    seed_version(ann, song_with_bass("Ann's"));
    // The first join only asks. It finds nothing that would be lost, and so it offers neither
    // keeping the set nor a copy.
    EXPECT_EQ(member(must(join(bob)), "needsSwitch"),
              json(R"({"number": 2, "lost": [], "canKeep": false, "copies": false})"));

    EXPECT_EQ(member(go_live(bob, switching), "copy"), nullptr);
    EXPECT_EQ(bob.live.set().outline(), "Bass: Ann's, Drums: four");
    EXPECT_THAT(bob.queue().items, IsEmpty());
}

TEST_F(Switching, BuildsOnTheStateAsItIsUnderTheLock) {
    const auto version = seed_version(bob, song_with_bass("Bob's"));
    ann.save("Keys", "Am");
    // The join has begun when this runs. The upload empties the queue of the first draft, and the
    // save adds another whose parent is the draft just posted.
    const auto worker_posts_and_user_saves = [&] {
        must(ann.upload_drafts());
        ann.save("Keys", "Am F");
    };
    service.inject(Fault::meanwhile(worker_posts_and_user_saves), {"GET */status"});

    go_live(ann, switching);
    const auto waiting = ann.queue().items;
    ASSERT_THAT(waiting, SizeIs(2));
    // A join that went by what it read at its start would bring back the posted draft or lose the
    // second save. Instead the queue holds that save, and after it the switched set's draft on the
    // version.
    EXPECT_EQ(waiting[0].parent_id, posted_drafts().at(0).id);
    EXPECT_EQ(waiting[1].parent_id, version.id);
}

TEST_F(Switching, ThatCannotFetchLeavesTheUsersFilesInPlace) {
    // The first version has no hat, so this file is Ann's alone, at a path where Bob's version
    // wants to put its own.
    put_file(ann.folder() / "Samples/hat.wav", "Ann's hat");
    const auto before = set_and_base(ann);
    const auto expect_untouched = [&] {
        EXPECT_EQ(set_and_base(ann), before);
        EXPECT_EQ(content_of(ann.folder() / "Samples/hat.wav"), "Ann's hat");
    };
    const Files bobs{{"Samples/kick.wav", "Bob's kick"}, {"Samples/hat.wav", "Bob's hat"}};

    auto unsafe = bobs;
    // The first step up leaves Z and the second leaves the project folder, so the file would land
    // beside the project.
    unsafe["Z/../../outside"] = "!";
    seed_version(bob, song_with_bass("Bob's"), unsafe);
    EXPECT_EQ(failure_of(join(ann, switching)),
              "The project lists a file at a path this app will not write: Z/../../outside");
    expect_untouched();

    const auto version = seed_version(bob, song_with_bass("Bob's"), bobs);
    std::string hat;
    // The storage address contains the file's hash, so the hash aims the fault at the hat alone
    // and lets the kick arrive intact.
    for (const auto& file : member(version.manifest, "files")) {
        if (member(file, "path") == "Samples/hat.wav") hat = must(text_of(member(file, "sha256")));
    }
    // The fault repeats without end, so that trying the download again cannot help.
    service.inject(Fault::wrong_bytes(), {"GET /storage/*" + hat + "*", 1, standin::always});
    EXPECT_EQ(failure_of(ann.run([&] { return join(ann, switching); })), "A file was damaged in transfer.");
    expect_untouched();
}

TEST_F(Switching, ThatFailsHalfWayPutsSetBaseStateAndFilesBack) {
    bob_and_ann_change_the_kick();
    ann.save("Keys", "Am");
    const auto before = set_and_base(ann);

    const auto folder = ann.folder();
    // The set changes places with the version's in one step, from a file of its own.
    for (const auto& temporary :
         {tmp_beside(collab::base_set_file(folder)), tmp_beside(collab::base_manifest_file(folder)),
          with_ending(ann.set_path(), ".replacing"), tmp_beside(collab::state_file(folder)),
          tmp_beside(collab::drafts::queue_file(folder))}) {
        // This makes a folder of the temporary path, so the file that belongs there cannot be
        // written. Each round thus stops the switch at a different file.
        put_file(temporary / "in the way", "");
        EXPECT_FALSE(join(ann, switching)) << temporary;
        EXPECT_EQ(set_and_base(ann), before) << temporary;
        // Cleared away, so that the next round fails at its own obstacle and not at this one.
        must(remove_tree(temporary));
    }
    must(ann.engine.fail_command("pack"));
    EXPECT_FALSE(join(ann, switching));
    EXPECT_EQ(set_and_base(ann), before);
    // This covers the rounds above too: Live is not asked to open a set whose switch did not
    // complete.
    EXPECT_THAT(ann.tool_calls("open"), IsEmpty());
}

TEST_F(Switching, JoinsNoRoomWithASetThatLiveDidNotLoad) {
    seed_version(bob, song_with_bass("Bob's"));
    switch_that_live_never_loads();
    EXPECT_THAT(sent(ann, "session"), IsEmpty());
    // The switch itself stands, though the join failed: the base is already the version, and just
    // the load is outstanding.
    EXPECT_EQ(ann.state().base_version_id, head().id);

    EXPECT_EQ(failure_of(join(ann)), "Open Song in Live first.") << "Live still holds the old set";
    EXPECT_THAT(sent(ann, "session"), IsEmpty());
    must(ann.live.load(ann.set_path()));
    // Nothing is left to switch after the load, so the join needs no consent and names no version.
    EXPECT_EQ(member(go_live(ann), "switchedTo"), nullptr);
    EXPECT_EQ(started_from(ann), head().id);
}

TEST_F(Switching, ThatLiveLoadsLateTakesTheNextSaveForWorkOnTheVersion) {
    seed_version(bob, song_with_bass("Bob's"));
    switch_that_live_never_loads();
    must(ann.live.load(ann.set_path()));
    // The load came after the join had given up, and the restart drops what was held in memory, so
    // the next save must be judged from what is on disk.
    ann.restart();
    ann.save("Keys", "Am");
    share(ann);
    EXPECT_EQ(set_of(head()).outline(), "Bass: Bob's, Drums: four, Keys: Am");
}

TEST_F(Switching, TakesNoReconnectForALoad) {
    bob_and_ann_change_the_kick();
    ann.save("Keys", "Am");
    // The edit stays in Live without a save, so Am F can later reach the disk only from the old
    // set.
    ann.live.edit_track("Keys", "Am F");
    switch_that_live_never_loads();

    reconnect(ann);
    EXPECT_EQ(failure_of(join(ann)), "Open Song in Live first.");
    // This writes the old set over the switched one. The application must then put back Ann's kick
    // and her old base, or her work would count as made on Bob's version.
    ann.save();
    EXPECT_EQ(content_of(ann.folder() / "Samples/kick.wav"), "Ann's kick");
    // Behind is the right answer just because her base is version 1 again; on version 2 she would
    // be up to date and her share would undo Bob's bass.
    EXPECT_TRUE(std::holds_alternative<collab::flows::Behind>(must(share_from_page(ann))));

    get_changes(ann);
    share(ann);
    EXPECT_EQ(set_of(head()).outline(), "Bass: Bob's, Drums: four, Keys: Am F");
}

TEST_F(Switching, IsNotDoneByAReconnectWhileItWaits) {
    seed_version(bob, song_with_bass("Bob's"));
    ann.save("Keys", "Am");
    ann.live.edit_track("Keys", "Am F");
    auto joined = switch_until_live_is_asked();
    reconnect(ann);
    // The test moves no clock here, so it is the reconnect that ends the wait, and as a failure
    // rather than as a load.
    EXPECT_EQ(failure_of(joined.get()), "Open Song in Live to continue.");
    EXPECT_THAT(sent(ann, "session"), IsEmpty());

    ann.save();
    share(ann);
    get_changes(ann);
    share(ann);
    EXPECT_EQ(set_of(head()).outline(), "Bass: Bob's, Drums: four, Keys: Am F");
}

// A hello names only a path: the script may say it again without a load, or it may tell of a load of the old set that
// came before the write, or of a reload of it that was on its way. Live then still holds the old set, as its save
// shows.
TEST_F(Switching, TakesNoHelloForALoadAgainstWhatTheNextSaveHolds) {
    seed_version(bob, song_with_bass("Bob's"));
    ann.save("Keys", "Am");
    ann.live.edit_track("Keys", "Am F");
    auto joined = switch_until_live_is_asked();
    ann.live.script().send("hello",
                           {{"script", "0.5.1"}, {"live", "12.1.5"}, {"set", {{"path", path_text(ann.set_path())}}}});
    // The hello is believed at first, for the join goes through. The save below overrules it.
    must(joined.get());

    ann.save();
    // The base went to 2 with the switch and returns to 1, because the saved set has the Keys of
    // the old one.
    EXPECT_EQ(ann.state().base_number, 1);
    get_changes(ann);
    share(ann);
    EXPECT_EQ(set_of(head()).outline(), "Bass: Bob's, Drums: four, Keys: Am F");
}

TEST_F(Switching, ToAnOlderVersionTakesASaveAtOnceAfterTheLoadForWorkOnIt) {
    main_moves_on_from_the_session();
    auto joined = switch_until_live_is_asked();
    // The save follows the load directly, so it can be noticed while the switch is still
    // finishing.
    must(ann.live.load_and_save(ann.set_path(), [](standin::ToySet& set) { set.track("Drums").notes = "swing"; }));
    must(joined.get());
    ann.settle_saves();
    // Version 1 is the one switched to here, since main already stands at 2 with Ann's keys.
    EXPECT_EQ(ann.state().base_number, 1);
    expect_main_to_keep_the_keys("Bass: C G, Drums: swing, Keys: Am");
}

TEST_F(Switching, ToAnOlderVersionThatLiveLoadedWhileTheApplicationWasDownTakesTheNextSaveForWorkOnIt) {
    main_moves_on_from_the_session();
    switch_that_live_never_loads();
    ann.live.disconnect();
    // Live is disconnected during the load, so the application gets no word of it. The next save
    // tells: it lacks the Keys that Ann's old set had.
    must(ann.live.load(ann.set_path()));
    ann.restart();
    ann.save("Drums", "swing");
    EXPECT_EQ(ann.state().base_number, 1);
    expect_main_to_keep_the_keys("Bass: C G, Drums: swing, Keys: Am");
}

TEST_F(Switching, ThatFailsAfterItsDownloadsPutsTheUsersFilesBack) {
    bob_and_ann_change_the_kick();
    ann.save("Keys", "Am");
    const auto before = set_and_base(ann);
    // Unreadable, so that the switch cannot hold on to it.
    must(create_folders(collab::carried::file(ann.folder())));
    EXPECT_FALSE(join(ann, switching));
    // The snapshot includes the kick, so it also shows that the downloaded sample did not stay in
    // the place of Ann's.
    EXPECT_EQ(set_and_base(ann), before);
}

TEST_F(Switching, AddedToTheRecordOfAMergeKeepsWhatItSetAside) {
    go_live(bob);
    seed_version(bob, song_with_bass("Bob's"));
    must(update_settings(ann.app, [](Settings& settings) { settings.collab_merged_set_in_place = true; }));
    put_file(ann.folder() / "Samples/kick.wav", "Ann's kick");
    ann.save("Keys", "Am");
    ann.live.edit_track("Keys", "Am F");
    // While the join asks for the status, the merge brings version 2 into the set in place. The
    // session works from version 1, so the switch then comes on top of a merge that Live has not
    // loaded either.
    service.inject(Fault::meanwhile([&] { get_changes(ann); }), {"GET */status"});
    switch_that_live_never_loads();
    // This is the first version's sample, in place of Ann's.
    EXPECT_EQ(content_of(ann.folder() / "Samples/kick.wav"), "the kick");

    ann.save();
    // Live saved the set from before both the merge and the switch, so one save must take back the
    // two together, down to the file that was there first.
    EXPECT_EQ(content_of(ann.folder() / "Samples/kick.wav"), "Ann's kick");
    EXPECT_EQ(ann.state().base_number, 1);
}

TEST_F(Switching, KeepsASaveThatTellsNeitherSetAmongTheCopiesAndDraftsItOnNeitherBase) {
    seed_version(bob, song_with_bass("Bob's"));
    // A track that neither set has, while the two have the same tracks.
    ann.live.edit_track("Keys", "Am F");
    // Old set and version both have Bass and Drums, and Live's set has Keys as well, so its tracks
    // match neither.
    switch_that_live_never_loads();
    const auto queued = ann.queue().items.size();

    ann.save();
    // A draft on either base could pass off one person's work as a deletion by the other, so none
    // is made and the save is kept as a copy.
    EXPECT_EQ(ann.queue().items.size(), queued);
    std::vector<std::string> kept;
    for (const auto& copy : collab::kept::all(ann.folder(), "")) {
        kept.push_back(content_of(collab::kept::copy_path(ann.folder(), copy.id)));
    }
    EXPECT_THAT(kept, testing::Contains(content_of(ann.set_path())));
    EXPECT_THAT(ann.errors(), testing::Contains(testing::StartsWith("draft_failed: Vendarilo cannot tell")));
    // The question stays open after that save: a join is still refused, and a share from the page
    // asks before it drops anything.
    EXPECT_EQ(failure_of(join(ann)), "Open Song in Live first.");
    EXPECT_TRUE(std::holds_alternative<collab::flows::Losing>(must(share_from_page(ann))));
}

TEST_F(Switching, RefusesARecordThatLeadsOutOfTheProject) {
    const auto folder = ann.folder();
    const auto state = ann.state();
    const std::vector<std::function<void(collab::UnloadedSet&)>> leads_out{
        [](auto& record) { record.set = "../Other/Song.als"; },
        [](auto& record) { record.stamp = "../../Elsewhere"; },
        [](auto& record) { record.merges = {"Samples/../../x.json"}; },
        [](auto& record) { record.set_aside = {{.stamp = "s", .files = {{"/etc/passwd", ""}}}}; },
    };
    for (const auto& change : leads_out) {
        // The record is in order but for the one field that change() spoils, so the refusal is due
        // to that field.
        collab::UnloadedSet record{.stamp = "20240101T000000.000Z", .state = state, .set = "Song.als"};
        change(record);
        must(collab::write_unloaded_set(folder, record));
        EXPECT_THAT(failure_of(join(ann)), testing::StartsWith("Vendarilo will not act on"));
        EXPECT_EQ(ann.state(), state);
    }

    // Without this the record from the last round would be refused first, and the list of
    // downloads below would go untested.
    ASSERT_TRUE(collab::remove_unloaded_set(folder));
    const auto outside = folder.parent_path() / "kick.wav";
    put_file(outside, "not the project's");
    must(collab::write_switch_downloads(
        folder, {.from = state.base_version_id, .set_aside = {.stamp = "s", .files = {{"../kick.wav", ""}}}}));
    EXPECT_THAT(failure_of(join(ann)), testing::StartsWith("Vendarilo will not act on"));
    EXPECT_EQ(content_of(outside), "not the project's");
}

/// After a merge into the set that Live has yet to load: whether the merge is undone, or the application restarts.
class MergeIntoTheSet : public Switching, public testing::WithParamInterface<bool> {};

TEST_P(MergeIntoTheSet, KeepsTheSwitchOnRecordUntilLiveLoadsIt) {
    seed_version(bob, song_with_bass("Bob's"));
    ann.save("Keys", "Am");
    ann.live.edit_track("Keys", "Am F");
    switch_that_live_never_loads();

    must(update_settings(ann.app, [](Settings& settings) { settings.collab_merged_set_in_place = true; }));
    seed_version(bob, song_with_newer_drums());
    // The service is gone by the time of the merge's draft, which stays queued.
    must(ann.upload_drafts());
    service.inject(Fault::status(503), {"POST */versions", 1, standin::always});
    get_changes(ann);
    service.clear_faults();
    // The merge changed the file, but Live still holds the set from before the switch, so the join
    // must stay refused.
    EXPECT_EQ(failure_of(join(ann)), "Open Song in Live first.");
    if (GetParam()) {
        ann.restart();
    } else {
        must(collab::flows::undo_merge(ann.collab, project));
    }

    // Live's set predates the switch and the merge. Its save counts as work on the first version,
    // whichever way the test went, so the merge that follows brings in both Bob's bass and the
    // swing.
    ann.save();
    share(ann);
    get_changes(ann);
    share(ann);
    EXPECT_EQ(set_of(head()).outline(), "Bass: Bob's, Drums: swing, Keys: Am F");
}

INSTANTIATE_TEST_SUITE_P(Switching, MergeIntoTheSet, testing::Bool(),
                         [](const auto& restarts) { return restarts.param ? "ThenARestart" : "ThenAnUndo"; });

TEST_F(Switching, EndsWhenAMergeGoesIntoANewSet) {
    seed_version(bob, song_with_bass("Bob's"));
    ann.live.edit_track("Keys", "Am F");
    switch_that_live_never_loads();

    seed_version(bob, song_with_newer_drums());
    get_changes(ann);
    ann.save();
    must(ann.live.load(ann.set_path()));
    ann.save("Keys", "Am");
    share(ann);
    // Am F was only in the set that Live held before the load. Keys read Am because the save after
    // the load counts as plain work on the merged set, with no switch left to take back.
    EXPECT_EQ(set_of(head()).outline(), "Bass: Bob's, Drums: swing, Keys: Am");
}

/// Whether the application restarts between the switch and Live's save.
class LateSave : public Switching, public testing::WithParamInterface<bool> {};

TEST_P(LateSave, OfTheOldSetIsWorkOnTheOldBase) {
    bob_and_ann_change_the_kick();
    ann.save("Keys", "Am");
    ann.live.edit_track("Keys", "Am F");
    switch_that_live_never_loads();

    if (GetParam()) ann.restart();
    // The save must be recognised by what it holds, however long after the switch it comes.
    ann.clock.advance(2min);
    ann.save();
    EXPECT_EQ(content_of(ann.folder() / "Samples/kick.wav"), "Ann's kick");
    share(ann);
    // The share leaves main without Keys, as Ann's base is behind it again. Her work gets there
    // after the merge below.
    EXPECT_EQ(set_of(head()).outline(), "Bass: Bob's, Drums: four");

    get_changes(ann);
    share(ann);
    EXPECT_EQ(set_of(head()).outline(), "Bass: Bob's, Drums: four, Keys: Am F");
}

INSTANTIATE_TEST_SUITE_P(Switching, LateSave, testing::Bool(),
                         [](const auto& restarts) { return restarts.param ? "AfterARestart" : "InTheSameRun"; });

TEST_F(Switching, IsNotUndoneByAutosaveBeforeLiveHasLoadedTheSet) {
    seed_version(bob, song_with_bass("Bob's"));
    must(collab::autosave::set_autosave(ann.app, true));
    const auto autosave_presses = [&] {
        // The tick needs a transport that is known to stand still, so a missing report must not be
        // mistaken for a decision not to press.
        if (!eventually([&] { return ann.collab.live.playing() == false; })) abandon("no transport was reported");
        // Each call starts with a fresh history, so last_press tells of this one tick.
        collab::autosave::History history;
        collab::autosave::tick(ann.collab, history);
        return history.last_press.has_value();
    };

    auto joined = switch_until_live_is_asked();
    // A press now would make Live write the old set over the switched file.
    EXPECT_FALSE(autosave_presses());
    must(ann.live.load(ann.set_path()));
    must(joined.get());
    EXPECT_TRUE(autosave_presses());
    EXPECT_EQ(ann.set().outline(), "Bass: Bob's, Drums: four");
}

TEST_F(Switching, IsTakenBackWhenLiveSavesTheOldSetOverTheNewOne) {
    seed_version(bob, song_with_bass("Bob's"));
    ann.save("Keys", "Am");
    must(collab::carried::add(ann.folder(), {json(R"({"track": "Keys"})")}));
    const auto state = ann.state();
    ann.live.edit_track("Keys", "Am F");

    auto joined = switch_until_live_is_asked();
    // The save of the old set lands on the switched file before the load, so what Live then loads
    // is the old set again and not the version.
    must(ann.live.save());
    must(ann.live.load(ann.set_path()));
    EXPECT_EQ(failure_of(joined.get()), "Your set was saved while Vendarilo was switching it. Join again.");
    EXPECT_THAT(sent(ann, "session"), IsEmpty());
    EXPECT_EQ(ann.state(), state);
    // The state and the note on Keys return together; the note would otherwise be lost with a
    // switch that did not happen.
    EXPECT_THAT(collab::carried::stale(ann.folder()), SizeIs(1));

    must(collab::flows::get_changes(ann.collab, project));
    EXPECT_EQ(ann.set().outline(), "Bass: Bob's, Drums: four, Keys: Am F");
}

TEST(TheUsersCopy, TakesTheFirstFreeNameOfItsMinute) {
    Computer computer;
    // This is 22:13:20 UTC, and the clock stands still between the two copies, so both ask for the
    // same name and the second gets a 2.
    computer.clock.set_wall_time(WallTime(1'700'000'000s));
    const auto set = computer.home / "Song.als";
    for (const auto* const take : {"one", "two"}) {
        put_file(set, take);
        must(live_session::keep_copy(computer.app, set));
    }
    EXPECT_EQ(content_of(computer.home / "Song (my copy 2023-11-14 22.13).als"), "one");
    EXPECT_EQ(content_of(computer.home / "Song (my copy 2023-11-14 22.13 2).als"), "two");

    std::string keys;
    for (int count = 0; count < 61; ++count) keys += "\U0001F3B9";
    put_file(computer.home / (keys + ".als"), "three");
    // Each key takes 4 bytes in UTF-8, so 61 of them and the 31 bytes of the ending would make
    // 275, more than the 255 that common file systems allow. Cut to 54 whole characters, the name
    // has 216 + 31 = 247 bytes, and no character is split.
    EXPECT_EQ(must(live_session::keep_copy(computer.app, computer.home / (keys + ".als"))),
              keys.substr(0, 54 * 4) + " (my copy 2023-11-14 22.13).als");
}

}  // namespace
}  // namespace vendarilo::test
