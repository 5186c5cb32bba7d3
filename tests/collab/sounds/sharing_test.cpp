#include "base/digest.hpp"
#include "base/files.hpp"
#include "collab/drafts/making.hpp"
#include "collab/sounds/sound_files.hpp"
#include "collab/store/folder.hpp"
#include "tests/collab/sounds/sound_studio.hpp"

namespace vendarilo::collab::sounds {
namespace {

using namespace test;
using standin::Fault;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class SharingSounds : public SoundStudio {
protected:
    // Only Ann is in the session at first; a test that needs Bob there joins him itself.
    SharingSounds() { join(ann); }

    /// The work that the page saw on the track's row, without repeats.
    std::vector<std::string> work_shown() {
        std::vector<std::string> words;
        for (const auto& view : ann.page.received("collab://live-session")) {
            const auto work = text_of(member(element(member(view, "sounds"), 0), "work"));
            // Only neighbouring repeats are dropped, so a word that returns after another one is
            // listed again. An empty list means that the page saw no work begin.
            if (work && (words.empty() || words.back() != work)) words.push_back(*work);
        }
        return words;
    }

    std::string keys_pressed() {
        std::string characters;
        for (const auto& key : ann.desktop.state.copy().posted) {
            // Releases are posted too, so counting them would double the characters.
            if (key.down) characters += key.character;
        }
        return characters;
    }

    /// Something happens just before Live gets the key press with that number, counted from 1.
    void before_press(std::size_t number, std::function<void()> event) {
        const auto now = ann.desktop.state.lock();
        // The old handler is captured before it is replaced and still gets the key, so Live reacts
        // after the event. The current press is already in the posted keys, hence the plain
        // comparison: in "fsfs", number 3 is the press that unfreezes.
        now->on_key = [this, number, event = std::move(event), press = now->on_key](const KeyEvent& key) {
            if (key.down && keys_pressed().size() == number) event();
            press(key);
        };
    }

    bool frozen_in_live() { return !ann.live.set().track("Keys").frozen.empty(); }

    /// Gives every save, and then a flow's catching up, the chance to make one.
    bool frozen_set_is_drafted() {
        ann.settle_saves();
        {
            // The draft is made under the hold, and the block ends the hold before the queue is
            // read.
            const auto held = ann.hold();
            must(drafts::make_draft_locked(ann.collab, must(held.state()), drafts::Progress::Silent));
        }
        // Looks inside the packed sets, so a draft of the unfrozen set does not count; tests that
        // care about those check the queue's size as well.
        return std::ranges::any_of(ann.queue().items, [&](const drafts::Item& draft) {
            return !must(standin::ToySet::read(at(ann.folder(), draft.packed))).track("Keys").frozen.empty();
        });
    }

    void join_again() {
        // Both leave but only Ann comes back, so her side is up again before the test lets Bob
        // join.
        for (auto* const musician : {&ann, &bob}) live_session::leave(musician->collab, project);
        join(ann);
    }
};

TEST_F(SharingSounds, TheOtherHearsItUnaskedAndAgainInTheNextSessionUntilItIsStopped) {
    join(bob);
    EXPECT_EQ(member(row(bob), "lacks"), true);

    must(share(ann));
    EXPECT_THAT(work_shown(), ElementsAre("freezing", "saving", "unfreezing", "uploading"));
    EXPECT_EQ(member(row(ann), "work"), nullptr);
    // Freeze, save, unfreeze, save: the second save puts the unfrozen set back on disk.
    EXPECT_EQ(keys_pressed(), "fsfs");
    EXPECT_FALSE(frozen_in_live());
    EXPECT_FALSE(frozen_set_is_drafted());
    ASSERT_TRUE(comes_to_hear(bob, "Am"));

    join_again();
    join(bob);
    ASSERT_TRUE(eventually([&] { return requests(bob, "place").size() == 2; }));
    // The new session offers the recorded sound again without touching Ann's track, so no key was
    // added. Her script gets a second share request with the sum of the same content, "Am".
    EXPECT_EQ(keys_pressed(), "fsfs");
    EXPECT_EQ(member(requests(ann, "share").at(1), "sum"), hex(sha256("Am")));
    EXPECT_THAT(service.requests("POST */blobs/links"), SizeIs(1)) << "Bob has the file already";

    must(stop(ann.collab, project, keys));
    EXPECT_TRUE(eventually([&] { return member(row(bob), "from").is_null(); }));
    // With the record gone there is nothing left for a later session to offer.
    EXPECT_THAT(all_shared(ann.folder()), IsEmpty());
}

struct Mishap {
    std::string name;
    std::function<void(Musician&, standin::Service&)> arrange;
    // Compared as a beginning, since some messages go on with details such as a path.
    std::string sentence;
};

// GoogleTest prints the parameter with this, and PrintToStringParamName makes the test's name from
// it, so names must be unique and made of letters, digits or underscores.
void PrintTo(const Mishap& mishap, std::ostream* out) { *out << mishap.name; }

class FailedShare : public SharingSounds, public testing::WithParamInterface<Mishap> {};

TEST_P(FailedShare, LeavesTheTrackUnfrozenAndNoDraftOfTheFrozenSet) {
    GetParam().arrange(ann, service);
    const auto failure = failure_of(share(ann));

    EXPECT_THAT(failure, testing::StartsWith(GetParam().sentence));
    EXPECT_EQ(member(row(ann), "error"), failure);
    EXPECT_EQ(member(row(ann), "work"), nullptr);
    EXPECT_FALSE(frozen_in_live());
    // A flag left set would make the next share fail with "Ableton prepares another sound."
    EXPECT_FALSE(ann.collab.BUSY);
    EXPECT_FALSE(frozen_set_is_drafted());
    EXPECT_FALSE(path_exists(shared_file(ann.folder())));
    // Once work has shown on the page, the script must be told of the end exactly once; a share
    // refused earlier must not send an end at all.
    EXPECT_EQ(requests(ann, "end").size(), work_shown().empty() ? 0U : 1U);
}

auto refusing(const std::string& step, const std::string& reason) {
    // Copies both strings into the function, because the suite calls it long after this one has
    // returned.
    return [=](Musician& ann, auto&) { ann.live.faults.lock()->refused_sound_steps[step] = reason; };
}

// The cases break a share at different steps, from the first checks to the script's last answer.
// CopyFails puts a plain file where the sounds folder belongs, so the folder cannot be created.
// UploadFails drops only the commit, so other requests still get through. "a new word" stands for
// a reason without a sentence of its own, which gets the general one.
INSTANTIATE_TEST_SUITE_P(
    , FailedShare,
    testing::Values(
        Mishap{"LivePlays", [](Musician& ann, auto&) { ann.live.set_playing(true); },
               "Stop playback in Ableton first."},
        Mishap{"ScriptStaysBusy", refusing("start", "busy"),
               "Ableton still sends changes. Wait a moment, then try again."},
        Mishap{"TrackGoes", refusing("look", "no_track"), "This track is not in the set any more."},
        Mishap{"KeyIsHeld", [](Musician& ann, auto&) { ann.desktop.state.lock()->modifiers = shift_flag; },
               "Ableton did not come to the front. Click Ableton once, then try again."},
        Mishap{"LiveDoesNotFreeze", [](Musician& ann, auto&) { ann.live.faults.lock()->ignores_freeze_key = true; },
               "Ableton did not freeze Keys. Choose Freeze Track in Ableton once to see why."},
        Mishap{"LiveDoesNotSave", [](Musician& ann, auto&) { ann.live.faults.lock()->ignores_save_key = true; },
               "Ableton did not save the set. Save it once yourself, then try again."},
        Mishap{"EngineFails", [](Musician& ann, auto&) { must(ann.engine.fail_command("frozen")); },
               "The set engine could not do this: "},
        Mishap{"CopyFails", [](Musician& ann, auto&) { put_file(meta_dir(ann.folder()) / "sounds", ""); },
               "Could not create "},
        Mishap{"UploadFails", [](auto&, auto& service) { service.inject(Fault::dropped(), {"POST */blobs/commit"}); },
               "Cannot reach Vendarilo."},
        Mishap{"ScriptRefusesTheSound", refusing("share", "a new word"), "Ableton could not do this. Try again."}),
    testing::PrintToStringParamName());

TEST_F(SharingSounds, AScriptThatStaysBusyIsAskedAgainForTwentySeconds) {
    refusing("start", "busy")(ann, service);
    const auto began = ann.clock.now();
    EXPECT_THAT(failure_of(share(ann)), testing::StartsWith("Ableton still sends changes."));
    // Measured on the test's clock, not in real time. The range demands that asking goes on for
    // more than 19 seconds but does not run past 20.
    const auto waited = ann.clock.now() - began;
    EXPECT_GT(waited, 19s);
    EXPECT_LE(waited, 20s);
}

TEST_F(SharingSounds, ATrackThatStaysFrozenIsNotSavedIntoADraft) {
    // Press 3 should unfreeze the track; Live ignores it, so Keys stays frozen and the share stops
    // before the script's share step.
    before_press(3, [&] { ann.live.faults.lock()->ignores_freeze_key = true; });
    EXPECT_EQ(failure_of(share(ann)), "Keys is still frozen. Choose Unfreeze Track in Ableton.");
    EXPECT_FALSE(frozen_set_is_drafted());
    EXPECT_EQ(ann.collab.OWED.copy(), std::nullopt);
    EXPECT_THAT(requests(ann, "share"), IsEmpty());
}

TEST_F(SharingSounds, AFrozenSetThatLiveWritesTooLateMakesNoDraft) {
    ann.live.faults.lock()->ignores_save_key = true;
    // Live ignores the save key but writes the set just before press 3, while Keys is still
    // frozen. The file on disk then holds a frozen set although the save seemed to fail, so OWED
    // keeps its path and no draft is made from it.
    before_press(3, [&] { must(ann.live.save()); });
    EXPECT_EQ(failure_of(share(ann)), "Ableton did not save the set. Save it once yourself, then try again.");
    EXPECT_FALSE(frozen_set_is_drafted());
    EXPECT_EQ(ann.collab.OWED.copy(), ann.set_path());
}

TEST_F(SharingSounds, TheUsersLastSaveStillBecomesADraftWhenNothingWasFrozen) {
    ann.live.edit_track("Keys", "Dm");
    // Writes the edit straight to the file, as a save that has no draft yet. The held shift key
    // stops the share before it freezes anything, so this save must still give its one draft.
    must(ann.live.set().write(ann.set_path()));
    ann.desktop.state.lock()->modifiers = shift_flag;
    EXPECT_FALSE(share(ann));
    EXPECT_FALSE(frozen_set_is_drafted());
    EXPECT_THAT(ann.queue().items, SizeIs(1));
}

TEST_F(SharingSounds, AFileLeftFrozenIsOwedASaveAndMakesNoDraftUntilThen) {
    ann.live.edit_track("Keys", "Dm");
    // Press 4 is the save after unfreezing. When Live ignores it, the sound is shared all the
    // same, but the file still holds the frozen set. The "Dm" edit therefore waits as well, until
    // a real save replaces the file.
    before_press(4, [&] { ann.live.faults.lock()->ignores_save_key = true; });
    must(share(ann));
    EXPECT_FALSE(frozen_set_is_drafted());
    EXPECT_THAT(ann.queue().items, IsEmpty());
    EXPECT_EQ(ann.collab.OWED.copy(), ann.set_path());

    ann.save();
    EXPECT_THAT(ann.queue().items, SizeIs(1));
}

TEST_F(SharingSounds, AClickOnAnotherTrackDoesNotGetThatOneFrozen) {
    ann.desktop.state.lock()->button_down = MouseButton::Left;
    auto shared = ann.in_background([&] { return sounds::share(ann.collab, project, keys); });
    // The held mouse button keeps the share waiting. Once it sleeps, the selection moves to Bass
    // and the button is let go, so a share that trusted its earlier selection would freeze Bass.
    ann.clock.await_sleeper(100ms);
    ann.live.select_track("Bass");
    ann.desktop.state.lock()->button_down.reset();

    EXPECT_EQ(failure_of(ann.skipping_waits(1s, [&] { return shared.get(); })), "(succeeded)");
    EXPECT_THAT(ann.live.set().track("Bass").frozen, IsEmpty());
}

TEST_F(SharingSounds, ALongFreezeIsWaitedOutWhileASecondShareFailsAtOnce) {
    ann.desktop.state.lock()->front = RunningApplication{"com.vendarilo.desktop", 1};
    before_press(1, [&] { ann.live.faults.lock()->unanswered_sound_steps = {"look"}; });
    auto first = ann.in_background([&] { return sounds::share(ann.collab, project, keys); });
    ann.clock.elapse(100ms);
    // Waits until the third look has been sent, so that the first share is surely under way when
    // the second one starts.
    ASSERT_TRUE(eventually([&] { return requests(ann, "look").size() == 3; }));

    // The refusal does not depend on the track: one share at a time holds BUSY for the whole
    // computer.
    EXPECT_EQ(failure_of(sounds::share(ann.collab, project, "another track")),
              "Ableton prepares another sound. Wait a moment, then try again.");
    EXPECT_TRUE(ann.collab.BUSY);

    // Lets the unanswered look run out after 20 seconds. The share then sleeps 500ms to ask again
    // instead of giving up, and with the faults cleared the next look is answered.
    ann.network_clock.await_sleeper(20s);
    ann.network_clock.advance(20s);
    ann.clock.await_sleeper(500ms);
    ann.live.faults.exchange({});
    ASSERT_TRUE(ann.clock.skip_waits_until(1s, [&] { return first.wait_for(0s) == std::future_status::ready; }));
    EXPECT_EQ(failure_of(first.get()), "(succeeded)");
}

TEST_F(SharingSounds, ATrackThatTheUserFrozeStaysFrozenAndEachOfItsFilesGoesUpOnce) {
    put_file(ann.folder() / "Freeze/one.WAV", "one");
    put_file(ann.folder() / "Freeze/two.mp3", "two");
    const auto freeze_to = [&](std::vector<standin::ToyClip> clips) {
        ann.live.edit([&](auto& set) { set.track("Keys").frozen = clips; });
    };
    freeze_to({{.file = "Freeze/two.mp3"}});
    EXPECT_EQ(failure_of(share(ann)), "Ableton froze this track to a kind of file Vendarilo cannot share.");

    freeze_to({{.file = "Freeze/one.WAV"}, {.file = "Freeze/one.WAV", .at = 8, .len = 2.5, .from = 1, .warped = true}});
    must(ann.live.save());
    // The frozen set is already on disk, so the share succeeds although Live ignores the save key.
    ann.live.faults.lock()->ignores_save_key = true;
    must(share(ann));

    const auto sha = hex(sha256("one"));
    const auto clips = all_shared(ann.folder()).at("Keys").clips;
    // The extension is put in lower case, and the size is that of "one", 3 bytes. Position,
    // length, start and warping are taken from the clip itself.
    EXPECT_EQ(
        element(clips, 1),
        (Json{{"sha", sha}, {"size", 3}, {"ext", "wav"}, {"at", 8}, {"len", 2.5}, {"from", 1}, {"warped", true}}));
    EXPECT_EQ(member(requests(ann, "share").at(0), "clips"), clips);
    // Two clips use the same file, yet it is stored once, under its hash; the refused mp3 left
    // nothing behind.
    EXPECT_THAT(files_below(meta_dir(ann.folder()) / "sounds"), ElementsAre(sha + ".wav"));
    // One save from each of the two shares and no f, because a track that the user froze is
    // neither frozen nor unfrozen by the share.
    EXPECT_EQ(keys_pressed(), "ss");
    EXPECT_TRUE(frozen_in_live());
}

TEST_F(SharingSounds, NothingIsAskedOfLiveWithoutASessionThePluginAndThePermission) {
    EXPECT_EQ(failure_of(sounds::share(bob.collab, "another", keys)), "Open this project on this computer first.");
    EXPECT_EQ(failure_of(share(bob)), "Start live work first.");
    join(bob);
    EXPECT_EQ(failure_of(share(bob)), "This computer does not have Grand. A person who has it can share the sound.");
    // The refusals come before the script hears anything about sounds.
    EXPECT_THAT(bob.live.script().received("sound"), IsEmpty());

    ann.desktop.state.lock()->may_post_events = false;
    EXPECT_THAT(failure_of(share(ann)), testing::StartsWith("Vendarilo freezes the track with a key press."));
    // The refused share also asks the system for the permission, once.
    EXPECT_EQ(ann.desktop.state.lock()->post_access_requests, 1);
    EXPECT_THAT(ann.live.script().received("sound"), IsEmpty());
}

TEST_F(SharingSounds, ARecordThatCannotBeReadIsNotOverwritten) {
    must(record_shared(ann.collab, ann.folder(), "Pad", {"Strings", Json::array(), "1"}));
    const auto before = content_of(shared_file(ann.folder()));
    {
        // While the record cannot be read, the share still succeeds but stop fails. Neither may
        // write a fresh record, which would lose the entry for Pad. The block makes the file
        // readable again before the comparison.
        const UnreadableFile unreadable(shared_file(ann.folder()));
        must(share(ann));
        EXPECT_THAT(failure_of(stop(ann.collab, project, keys)), testing::StartsWith("Could not read "));
    }
    EXPECT_EQ(content_of(shared_file(ann.folder())), before);
}

}  // namespace
}  // namespace vendarilo::collab::sounds
