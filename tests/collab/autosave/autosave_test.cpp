/*
 * Checks when autosave presses the key that saves in Live. A tick weighs the switch, live work, an
 * owed save and the state of desktop and transport, and the History carries what was done from one
 * tick to the next. The tests of the timing tick by hand through presses_within, moving Ann's
 * clock five seconds at a time, while another runs autosave's own thread. Reports from Live's
 * script arrive over a link, so the tests wait until they are heard.
 */
#include "collab/autosave/autosave.hpp"

#include "collab/state/key_press.hpp"
#include "tests/collab/live_session/live_studio.hpp"

namespace vendarilo::test {
namespace {

namespace autosave = collab::autosave;
using testing::ElementsAre;
using testing::IsEmpty;

class Autosave : public LiveStudio {
protected:
    void SetUp() override {
        LiveStudio::SetUp();
        ann.desktop.state.lock()->on_key = nullptr;
        // An unknown transport holds saves back, so a stopped one is reported before the test
        // begins.
        report_transport(false);
    }

    void report_transport(std::optional<bool> playing) {
        ann.live.script().send("transport", {{"playing", as_json(playing)}});
        if (!eventually([&] { return ann.collab.live.playing() == playing; })) abandon("the link did not hear it");
    }

    /// Ticks every five seconds, and gives the seconds from now at which the key was pressed.
    std::vector<int> presses_within(int seconds) {
        std::vector<int> presses;
        for (int second = 5; second <= seconds; second += 5) {
            ann.clock.advance(5s);
            autosave::tick(ann.collab, history);
            // Taking the events out empties the list, so a press counts at one tick only, however
            // many events it consists of.
            if (!std::exchange(ann.desktop.state.lock()->posted, {}).empty()) presses.push_back(second);
        }
        return presses;
    }

    void play_for_a_tick() {
        report_transport(true);
        EXPECT_THAT(presses_within(5), IsEmpty());
        report_transport(false);
    }

    // Kept across calls of presses_within, so intervals run on from one call to the next.
    autosave::History history;
};

TEST_F(Autosave, SwitchedOnSavesEveryTwentySeconds) {
    EXPECT_THAT(presses_within(120), IsEmpty());
    must(autosave::set_autosave(ann.app, true));
    EXPECT_THAT(presses_within(45), ElementsAre(5, 25, 45));
    play_for_a_tick();
    // The last press came at 45 s and the playing tick ended at 50 s, so 20 s after that press is
    // second 15 of this call.
    EXPECT_THAT(presses_within(20), ElementsAre(15));
}

TEST_F(Autosave, InLiveWorkSavesEveryMinuteAndAfterPlayback) {
    go_live(ann);
    EXPECT_THAT(presses_within(125), ElementsAre(5, 65, 125));
    play_for_a_tick();
    // The first press comes just 10 s after the last one, because playback has ended; the minute
    // then counts from it.
    EXPECT_THAT(presses_within(65), ElementsAre(5, 65));
}

TEST_F(Autosave, MakesAnOwedSaveOnceAndOnlyOfTheOpenSet) {
    collab::set_owed(ann.collab, ann.set_path());
    EXPECT_THAT(presses_within(60), ElementsAre(5));

    collab::set_owed(ann.collab, ann.home / "Other.als");
    // An owed save of another set is dropped without a press.
    EXPECT_THAT(presses_within(60), IsEmpty());
    EXPECT_FALSE(ann.collab.OWED.copy());
}

TEST_F(Autosave, WaitsWhileThePressCouldDisturb) {
    must(autosave::set_autosave(ann.app, true));
    const auto desktop = [&] { return ann.desktop.state.lock(); };
    const auto calm = ann.desktop.state.copy();
    // The other application's identifier is Live's with one letter more, so comparing just the
    // beginning would not do.
    const std::map<std::string, std::function<void()>> hindrances{
        {"Live plays", [&] { report_transport(true); }},
        {"the transport is unknown", [&] { report_transport(std::nullopt); }},
        {"another application", [&] { desktop()->front = {"com.ableton.liver"}; }},
        {"no permission", [&] { desktop()->may_post_events = false; }},
        {"a key is held", [&] { desktop()->modifiers = control_flag; }},
        {"a button is held", [&] { desktop()->button_down = MouseButton::Middle; }},
        {"a sound is being shared", [&] { ann.collab.BUSY = true; }},
    };
    for (const auto& [name, hinder] : hindrances) {
        hinder();
        // 30 s exceed the interval of 20 s, so a save falls due while it is held back. It is then
        // made at the first tick after the hindrance has gone.
        EXPECT_THAT(presses_within(30), IsEmpty()) << name;

        // The copy covers the desktop alone, so BUSY and the transport are reset separately.
        ann.desktop.state.exchange(calm);
        ann.collab.BUSY = false;
        report_transport(false);
        EXPECT_THAT(presses_within(5), ElementsAre(5)) << name;
    }

    ann.live.script().send("set_changed");
    ASSERT_TRUE(eventually([&] { return !ann.collab.live.set_path(); }));
    EXPECT_THAT(presses_within(30), IsEmpty()) << "the set has no file";
}

TEST_F(Autosave, ItsThreadPressesCommandS) {
    must(autosave::set_autosave(ann.app, true));
    autosave::start(ann.collab);
    ann.clock.elapse(5s);
    // Once the thread sleeps again, its tick is over and the posted events are complete.
    ann.clock.await_sleeper(5s);
    EXPECT_THAT(ann.desktop.state.copy().posted,
                ElementsAre(KeyEvent{1, 's', 0x100000, true}, KeyEvent{1, 's', 0x100000, false}));
}

TEST(AutosaveSwitch, AsksForThePermissionOnlyWhenItIsNeeded) {
    Computer computer;
    const auto set = [&](bool on) { return as_json(must(autosave::set_autosave(computer.app, on))); };
    EXPECT_EQ(set(true), json(R"({"on": true, "accessibility": true, "liveEvery": 60})"));
    computer.desktop.state.lock()->may_post_events = false;
    EXPECT_EQ(set(false), json(R"({"on": false, "accessibility": false, "liveEvery": 60})"));
    // Neither switching on with the permission nor switching off without it has asked.
    EXPECT_EQ(computer.desktop.state.lock()->post_access_requests, 0);
    set(true);
    EXPECT_EQ(computer.desktop.state.lock()->post_access_requests, 1);
}

}  // namespace
}  // namespace vendarilo::test
