#include "collab/sounds/using.hpp"

#include "base/digest.hpp"
#include "collab/sounds/following.hpp"
#include "tests/collab/sounds/sound_studio.hpp"

namespace vendarilo::collab::sounds {
namespace {

using namespace test;
using standin::Fault;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class UsingSounds : public SoundStudio {
protected:
    // Only Bob is in the session from the start; the test that needs a real share has Ann join by
    // itself.
    UsingSounds() { join(bob); }

    /// Puts audio into the project's storage, and gives its entry for a row's "files".
    Json stored(const std::string& audio) {
        service.change_project(project, [&](standin::Project& held) { held.add_blob(audio); });
        return {{"sha", hex(sha256(audio))}, {"size", audio.size()}, {"ext", "wav"}};
    }

    Json row_with(const Json& files, int rev = 1) const {
        return {{"track", keys}, {"from", "ann"}, {"rev", rev}, {"files", files}};
    }

    /// Shows the rows in the session's view without their being followed up.
    void show(std::vector<Json> rows) { (*bob.collab.ACTIVE.lock())->view.sounds = std::move(rows); }

    Result<> use(const Json& sound_row) {
        // The choice below is given only the track's id, so the row has to be in the view before
        // it.
        show(std::vector<Json>(1, sound_row));
        return choose(bob.collab, project, keys, true);
    }
};

TEST_F(UsingSounds, AHostileRowGetsItsSentenceAndTouchesNothing) {
    const auto good = stored("audio");
    const auto with = [&](const char* key, const Json& value) {
        auto bad = good;
        bad[key] = value;
        return Json::array({good, bad});
    };
    const auto sha = hex(sha256("audio"));
    const auto files_before = files_below(bob.home.path());
    // Drops what was recorded so far, so that the checks after the loop see only requests that
    // these rows caused.
    service.clear_requests();

    // The first bad digest swaps its first 6 characters for "../../" and so keeps the right length
    // of 64, as does the one in capitals: a check of the length alone would let both through. In
    // the altered pairs the good entry comes first, which shows that a row is judged as a whole
    // before its first file is fetched.
    for (const auto& files :
         {with("sha", "../../" + sha.substr(6)), with("sha", ascii_upper(sha)), with("sha", sha + "0"),
          with("ext", "wav/../../../Song.als"), with("ext", "WAV"), with("ext", "command"), with("size", -1),
          with("sha", nullptr), Json::array(), Json("files"), Json()}) {
        const std::string sentence = "Ableton could not play the shared sound. Try again.";
        EXPECT_EQ(failure_of(use(row_with(files))), sentence) << json_text(files);
        EXPECT_EQ(member(row(bob), "error"), sentence);
    }
    EXPECT_THAT(service.requests("* /api/*"), IsEmpty());
    EXPECT_THAT(bob.live.script().received("sound"), IsEmpty());
    EXPECT_EQ(files_below(bob.home.path()), files_before);
}

// The first file is in the project and the second is not. Not even the first is fetched, so the
// lookup has to cover the whole row before the first download.
TEST_F(UsingSounds, NothingIsDownloadedUnlessEveryFileIsInTheProject) {
    const Json gone = Json::array({hex(sha256("gone")), 4, "flac"});
    EXPECT_EQ(failure_of(use(row_with(Json::array({stored("audio"), gone})))),
              "The shared sound is not in the project any more.");
    EXPECT_THAT(service.requests("GET /storage/*"), IsEmpty());
}

TEST_F(UsingSounds, ASoundThatIsReplacedDuringItsDownloadIsNotPlaced) {
    const auto files = Json::array({stored("audio")});
    // The callback runs while the file of revision 1 is being fetched and puts revision 2 into the
    // view. The use then ends without a failure, but it has to look at the row again before
    // placing.
    service.inject(Fault::meanwhile([&] {
                       EXPECT_EQ(member(row(bob), "work"), "getting");
                       show(std::vector<Json>(1, row_with(files, 2)));
                   }),
                   {"GET /storage/*"});
    must(use(row_with(files)));
    EXPECT_THAT(requests(bob, "place"), IsEmpty());
    EXPECT_EQ(member(row(bob), "work"), nullptr);

    must(use(row_with(files, 2)));
    EXPECT_EQ(heard_by(bob), "audio");
    // Revision 2 names the same file, so the audio fetched for revision 1 is used again and one
    // download serves both.
    EXPECT_THAT(service.requests("GET /storage/*"), SizeIs(1));
}

TEST_F(UsingSounds, ASoundThatIsTurnedOffDuringItsDownloadIsNotPlaced) {
    const auto sound_row = row_with(Json::array({stored("audio")}));
    // Without this the script would answer with rows of its own.
    bob.live.faults.lock()->refused_sound_steps["remove"] = "no_clip";
    // The result is ignored because the script has been told to refuse the removal; what counts is
    // that the choice is made while the download is under way.
    service.inject(Fault::meanwhile([&] { std::ignore = choose(bob.collab, project, keys, false); }),
                   {"GET /storage/*"});
    must(use(sound_row));
    EXPECT_THAT(requests(bob, "place"), IsEmpty());
}

TEST_F(UsingSounds, EachNewRevisionIsPlayedUntilTheUserTurnsTheSoundOff) {
    EXPECT_EQ(failure_of(choose(bob.collab, project, keys, true)), "This track is not in the set any more.");
    join(ann);
    // Bob's choice above failed, yet both revisions reach him: a sound from someone else is played
    // by default until he turns it off. Waiting inside the loop makes sure that "C" was heard
    // before "D" replaced it.
    for (const auto* const notes : {"C", "D"}) {
        ann.live.edit_track("Keys", notes);
        must(share(ann));
        ASSERT_TRUE(comes_to_hear(bob, notes));
    }
    must(choose(bob.collab, project, keys, false));
    EXPECT_EQ(heard_by(bob), "");
}

TEST_F(UsingSounds, AChoiceHoldsForLaterRevisionsAndAnUnchangedRowIsLeftAlone) {
    const auto files = Json::array({stored("audio")});
    const auto row_of = [&](const char* name, int rev) {
        auto sound_row = row_with(files, rev);
        sound_row["track"] = standin::ScriptSession::track_id(name);
        return sound_row;
    };
    // Rows are followed in order, so the last one's being placed shows that the others have had their turn.
    const auto report = [&](const std::vector<Json>& rows, std::size_t places_expected) {
        show(rows);
        on_rows(bob.collab, project, rows);
        ASSERT_TRUE(eventually([&] { return requests(bob, "place").size() >= places_expected; }));
        // If a row that should be skipped were placed, its request would take this position and
        // name another track.
        EXPECT_EQ(member(requests(bob, "place").at(places_expected - 1), "track"), member(rows.back(), "track"));
    };
    // Turning a sound off is accepted before a row for it has been shown, whereas turning it on at
    // that point fails.
    must(choose(bob.collab, project, keys, false));
    // Without this the script would answer each placement with rows of its own.
    bob.live.faults.lock()->refused_sound_steps["place"] = "no_clip";

    report({row_of("Keys", 1), row_of("Bass", 1)}, 1);
    // Keys has a new revision but is still turned off, and Bass is unchanged, so Drums alone adds
    // a request and the total goes from 1 to 2.
    report({row_of("Keys", 2), row_of("Bass", 1), row_of("Drums", 1)}, 2);
}

TEST_F(UsingSounds, RowsOfAnyShapeReachThePageAndOnlyWellFormedOnesAreFollowed) {
    const auto rows = json(R"([7, null, ["track"], {"track": 3, "from": "ann", "rev": 1, "missing": true},
                               {"track": "a", "from": "ann", "rev": 1.5},
                               {"track": "b", "from": "ann", "rev": -1, "refused": true, "kind": "GRAND!"}])");
    bob.live.script().send("session_state", {{"state", "live"}, {"sounds", rows}});
    // Row "b" is the last one, so once it has been seen the rows before it have been passed over.
    // Its revision of -1 is accepted, while 1.5 is not a whole number and a track of 3 is not
    // text.
    ASSERT_TRUE(eventually([&] { return !bob.collab.BOOK.lock()->seen.empty(); }));
    EXPECT_THAT(bob.collab.BOOK.copy().seen, ElementsAre(testing::Key("b")));

    const auto shown = must(must(collab::current_session(bob.collab, project)).sounds);
    EXPECT_EQ(as_json(std::vector(shown.begin(), shown.begin() + 3)), json(R"([7, null, ["track"]])"));
    // Rows that are objects gain "work", "error" and "lacks" on their way to the page, even when
    // they are too malformed to be followed.
    EXPECT_EQ(shown.at(3), json(R"({"track": 3, "from": "ann", "rev": 1, "missing": true,
                                    "work": null, "error": null, "lacks": true})"));
    EXPECT_EQ(member(shown.at(4), "lacks"), false);
}

TEST(SoundRules, ASoundIsWantedUnlessItIsOnAnOwnTrackThatPlaysHereAnyway) {
    // An empty choice means that the user has not chosen, which leaves the decision to the row.
    struct Case {
        const char* row;
        std::optional<bool> choice;
        bool wanted;
    };
    // A sound from nobody, from oneself or refused stays unwanted even with a choice of true. For
    // an own track the plug-in names decide: "SYNTH_2" matches "Synth 2" and "flügel" matches
    // "FLÜGEL", but "flögel" does not, so accented letters count. "--" does not match "?", since
    // names without letters or digits must not all be equal.
    for (const auto& [row, choice, wanted] : std::vector<Case>{
             {R"({"from": "ann"})", {}, true},
             {R"({"from": "ann"})", false, false},
             {R"({"from": null})", true, false},
             {R"({"from": "me", "mine": true})", true, false},
             {R"({"from": "ann", "refused": true})", true, false},
             {R"({"from": "ann", "own": true, "device": "Synth 3"})", {}, false},
             {R"({"from": "ann", "own": true})", true, true},
             {R"({"from": "ann", "own": true, "here": true})", {}, true},
             {R"({"from": "ann", "own": true, "missing": true})", {}, true},
             {R"({"from": "ann", "own": true, "device": "SYNTH_2"})", {}, true},
             {R"({"from": "ann", "own": true, "kind": "flügel"})", {}, true},
             {R"({"from": "ann", "own": true, "kind": "flögel"})", {}, false},
             {R"({"from": "ann", "own": true, "device": "--"})", {}, false},
         }) {
        EXPECT_EQ(wants(json(row), {"Synth 2", "FLÜGEL", "?"}, choice), wanted) << row;
    }
}

TEST(SoundRules, AnEarlierSoundIsOfferedOnceUnderItsTracksNewId) {
    // Five rows drop out, each for its own reason: not an own track, already shared by Bob,
    // needing the lacking "Grand", no earlier sound called "Pad", and a second "Keys" after the
    // first was offered.
    const auto rows = json(R"([{"track": "not own", "name": "Keys"},
                               {"track": "shared now", "name": "Keys", "own": true, "from": "bob"},
                               {"track": "lacking", "name": "Keys", "own": true, "device": "Grand"},
                               {"track": "never shared", "name": "Pad", "own": true},
                               {"track": "first", "name": "Keys", "own": true},
                               {"track": "second", "name": "Keys", "own": true}])");
    EXPECT_THAT(to_offer(elements(rows), {{"Keys", Shared()}}, {"Grand"}), ElementsAre(testing::Key("first")));
}

}  // namespace
}  // namespace vendarilo::collab::sounds
