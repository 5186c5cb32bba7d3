#include "tests/overlay/support/seat.hpp"

namespace vendarilo::test {
namespace {

using overlay::Rect;

class FollowingBob : public testing::Test {
protected:
    Seat ann{{.tracks = {"Drums", "Bass, Armed", "Keys"}}};

    // The view is the one Bob reports, not the one Ann has open, which lay_out sets. The two can
    // differ.
    std::optional<Rect> outline(std::string_view spot, const std::string& bobs_view = "session") {
        return ann.outlines({{"spot", json(spot)}, {"view", bobs_view}});
    }

    Rect header(std::string_view track) { return ann.live.rect_of({"Track Headers", track}); }
    // The button is reported as held, at the middle of the element that the path names.
    void press(std::string_view at) { ann.hear({{"at", json(at)}, {"x", 0.5}, {"y", 0.5}, {"down", true}}); }
};

constexpr auto second_loop = R"({"kind": "clip", "track": "Keys", "clip": "Loop 2", "scene": 2})";
// The path runs from the outer element to the inner one, so its last step, Play, is what was
// pressed.
constexpr auto play_button = R"([[50026, "Control", 0], [50000, "Play", 0]])";

TEST_F(FollowingBob, EachKindOfSpotIsOutlinedInBothViews) {
    // Each spot is paired with the names that lead to its element in the window. The window adds
    // state to some names: track Bass is shown as "Bass, Armed" and device Reverb as "Reverb, On".
    // A mixer value decides the element by itself, so the control "x" is never looked up, and the
    // tempo is found even though track Gone does not exist.
    const std::vector<std::pair<std::string_view, std::array<std::string_view, 2>>> spots{
        {R"({"track": "Keys"})", {"Track Headers", "Keys"}},
        {R"({"kind": "new", "track": "Bass"})", {"Track Headers", "Bass, Armed"}},
        {R"({"kind": "device", "track": "Bass", "device": "Reverb", "mine": true})", {"Device Detail", "Reverb, On"}},
        {R"({"kind": "param", "track": "Bass", "device": "Reverb", "control": "Dry/Wet", "mine": true})",
         {"Reverb, On", "Dry/Wet"}},
        {R"({"kind": "param", "track": "Bass", "device": "Reverb", "control": "Device On", "mine": true})",
         {"Reverb, On", "Device On"}},
        {R"({"kind": "param", "track": "Bass", "control": "x", "mixer": "volume"})", {"Bass", "Track Volume"}},
        {R"({"kind": "param", "track": "Bass", "control": "x", "mixer": "pan"})", {"Bass", "Track Pan"}},
        {R"({"kind": "param", "track": "Bass", "control": "x", "mixer": "send", "send": "A-Reverb"})",
         {"Bass", "A-Reverb"}},
        {R"({"kind": "param", "track": "Bass", "control": "Track Pan"})", {"Bass", "Track Pan"}},
        {R"({"kind": "param", "track": "Gone", "control": "x", "mixer": "tempo"})", {"Control", "Tempo"}},
    };
    for (const auto* const view : {"arranger", "session"}) {
        ann.lay_out({.view = view, .tracks = {"Drums", "Bass, Armed", "Keys"}, .device_containers = 2});
        for (const auto& [spot, names] : spots) {
            EXPECT_EQ(outline(spot), ann.live.rect_of({names[0], names[1]})) << view << ": " << spot;
        }
    }

    EXPECT_EQ(outline(R"({"kind": "param", "track": "Main", "control": "x", "mixer": "cue"})"),
              ann.live.rect_of({"Preview/Cue Volume"}));
    // Clips are checked after the loop, while Ann's window still has the session view from its
    // last round.
    EXPECT_EQ(outline(second_loop), ann.live.rect_of({"Loop 2, in track Keys, scene 2"}));
    EXPECT_EQ(outline(R"({"kind": "clip", "track": "Bass", "clip": "Loop 1", "scene": 1, "scene_name": "Intro"})"),
              ann.live.rect_of({"Loop 1, in track Bass, scene 1 Intro"}));
    // A state can also carry no spot but the path of a track, whose last step names it.
    EXPECT_EQ(ann.outlines(json(R"({"kind": "track", "path": ["tracks", "Drums"]})")), header("Drums"));
}

TEST_F(FollowingBob, AClipWhoseSlotIsNotToBeSeenOutlinesItsTrack) {
    EXPECT_EQ(outline(second_loop, "arranger"), header("Keys"));
    // No slot has scene -2, so only the track can be shown.
    EXPECT_EQ(outline(R"({"kind": "clip", "track": "Keys", "clip": "Loop 2", "scene": -2})"), header("Keys"));

    for (const auto& layout :
         std::vector<standin::WindowLayout>{{.view = "arranger"}, {.scroll = 25}, {.scroll = 200}}) {
        ann.lay_out(layout);
        EXPECT_EQ(outline(second_loop), header("Keys")) << layout.view << " " << layout.scroll;
    }
}

TEST_F(FollowingBob, ASpotThatIsIncompleteOrNotHereOutlinesNothing) {
    // Each entry lacks one thing or has it in the wrong type. The number 1 does not pass for true
    // in "mine", a device parameter without "mine" is not looked up, and a send needs its own
    // "send" name even if the control holds a fitting one.
    for (const auto* const spot : {"5", "{}", R"({"track": ""})", R"({"track": 5})", R"({"track": "Gone"})",
                                   R"({"kind": "device", "track": "Bass", "mine": true})",
                                   R"({"kind": "device", "track": "Bass", "device": "Reverb", "mine": 1})",
                                   R"({"kind": "param", "track": "Bass", "device": "Reverb", "control": "Dry/Wet"})",
                                   R"({"kind": "param", "track": "Bass", "mixer": "volume"})",
                                   R"({"kind": "param", "track": "Bass", "control": "A-Reverb", "mixer": "send"})",
                                   R"({"kind": "clip", "track": "Bass", "clip": []})"}) {
        EXPECT_EQ(outline(spot), std::nullopt) << spot;
    }
    EXPECT_EQ(ann.outlines(json(R"({"kind": "track", "path": ["Bass", 1]})")), std::nullopt);

    ann.lay_out({.view = "browser"});
    EXPECT_EQ(outline(R"({"track": "Keys"})"), std::nullopt);
}

TEST_F(FollowingBob, AnExactNameWinsAndTwoEquallyGoodOnesGiveNothing) {
    // "Bass" fits both of the first two headers, but one of them is the exact name and wins.
    // "Keys" fits two headers only up to the comma, and neither is better, so guessing is avoided.
    ann.lay_out({.tracks = {"Bass, Group", "Bass", "Keys, A", "Keys, B"}});
    EXPECT_EQ(outline(R"({"track": "Bass"})"), header("Bass"));
    EXPECT_EQ(outline(R"({"track": "Keys"})"), std::nullopt);
}

TEST_F(FollowingBob, ARowMustBeMostlyVisibleAsLiveShowsItNow) {
    ann.lay_out({.view = "arranger", .scroll = 24});
    EXPECT_EQ(outline(R"({"track": "Drums"})"), header("Drums"));

    // Long enough to look again, and too short for the cached levels to be read again.
    ann.lay_out({.view = "arranger", .scroll = 25});
    // The outline stays for 249 ms after the scroll, and the next millisecond, which makes 250,
    // removes it. At 24 the row still counted as visible, at 25 it does not.
    ann.clock.advance(249ms);
    ann.tick();
    EXPECT_EQ(ann.painted()[1].size(), 1);
    ann.clock.advance(1ms);
    ann.tick();
    EXPECT_EQ(ann.painted()[1].size(), 0);
}

TEST_F(FollowingBob, APressWinsOverTheChangeOfStateThatFollowsItClosely) {
    const auto select_after_press = [&](Duration delay, const std::string& track) {
        // Clears Bob's pointer first. A button still held from the last call would make the next
        // report part of the old press and not a new one.
        ann.hear(nullptr);
        press(play_button);
        ann.clock.advance(delay);
        // The state changes only after the delay, so the delay is the time between press and
        // selection. Each call names a different track, which makes each one a real change.
        ann.roster.peers[1]["state"] = {{"spot", {{"track", track}}}};
        ann.tick();
        return ann.outlines(ann.roster.peers[1]["state"]);
    };
    // Bob must be followed from the start, as the lambda ticks before it asks for the outline.
    ann.roster.following = "p1";

    // Up to 1500 ms the press wins, and from 1501 ms the new selection does. After 2 s the
    // selection would win too, but track Gone has no element, so the press stays outlined.
    EXPECT_EQ(select_after_press(1500ms, "Keys"), ann.live.rect_of({"Play"}));
    EXPECT_EQ(select_after_press(1501ms, "Drums"), header("Drums"));
    EXPECT_EQ(select_after_press(2s, "Gone"), ann.live.rect_of({"Play"}));
}

TEST_F(FollowingBob, OnlyAnotherPersonOfTheSessionCanBeFollowed) {
    // Ann's own entry gets the same state as Bob's, so a missing outline for "me" comes from who
    // is followed and not from an empty state.
    ann.roster.peers[0]["state"] = ann.roster.peers[1]["state"] = json(R"({"spot": {"track": "Keys"}})");
    // Bob comes up again before the unknown "p9", so that an outline left over from him would be
    // noticed.
    for (const auto* const peer : {"p1", "me", "p1", "p9"}) {
        ann.roster.following = peer;
        ann.tick();
        EXPECT_EQ(ann.painted()[1].size(), ann.roster.following == "p1" ? 1 : 0) << peer;
    }
}

}  // namespace
}  // namespace vendarilo::test
