#include <unistd.h>

#include "account/settings.hpp"
#include "tests/overlay/support/seat.hpp"

namespace vendarilo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class OverlayLoop : public testing::Test {
protected:
    Seat ann{{.frame = {100, 50, 1000, 800}}};
    // What is sent when the mouse points at nothing that counts. Tests compare with it to tell
    // whether the mouse was taken into account.
    const Json nowhere = json(R"({"at": null, "down": false, "x": 0, "y": 0})");
    const Json mid_window = json(R"({"wx": 0.5, "wy": 0.25, "down": true})");
    const Json at_keys = json(R"({"spot": {"track": "Keys"}})");

    std::vector<std::string> calls_of_frame(Duration after = 0s) {
        // Empties the record first, so that the result holds the calls of this frame alone.
        ann.window.take_calls();
        ann.clock.advance(after);
        ann.tick();
        return ann.window.take_calls();
    }

    void bring_to_front(const std::string& bundle) { ann.desktop.state.lock()->front->bundle_identifier = bundle; }

    static ListedWindow listed(std::int32_t owner, std::int32_t layer, standin::Frame frame) {
        return {owner, layer, ListedWindow::Bounds{{frame[0], frame[1]}, {frame[2], frame[3]}}};
    }
};

TEST_F(OverlayLoop, TheWindowOpensForTheFirstPictureAndFollowsLive) {
    EXPECT_THAT(calls_of_frame(), IsEmpty());

    ann.hear(mid_window);
    ann.window.state.lock()->refuses_to_open = true;
    // A refused opening ends the frame without placing or painting anything, and the next frame
    // tries again.
    EXPECT_THAT(calls_of_frame(), ElementsAre("open"));
    ann.window.state.lock()->refuses_to_open = false;
    EXPECT_THAT(calls_of_frame(), ElementsAre("open", "set_frame", "order_front", "evaluate"));
    // A pointer is painted again in each frame, even when nothing moved, unlike an outline alone.
    EXPECT_THAT(calls_of_frame(), ElementsAre("evaluate"));

    ann.lay_out({.frame = {-20.5, 10, 900, 700}});
    EXPECT_THAT(calls_of_frame(), ElementsAre("set_frame", "evaluate"));
    // The window takes whole points: -20.5 becomes -21.
    EXPECT_THAT(ann.window.state.copy().frame, ElementsAre(-21, 10, 900, 700));
}

TEST_F(OverlayLoop, ThePictureIsPaintedInDevicePixels) {
    ann.window.state.lock()->scale = 1.5;
    // The window starts at 100, 50, so this element lies at 201, 60 within it. At scale 1.5 that
    // is 301.5, 90 with size 142.5 by 30, painted as 302, 90, 143, 30. The pointer is at 0.5 ×
    // 1000 × 1.5 = 750 and 0.25 × 800 × 1.5 = 300.
    ann.live.element({"Track Headers", "Keys"}).frame = {301, 110, 95, 20};
    ann.hear(mid_window);
    ann.outlines(at_keys);

    EXPECT_EQ(ann.window.state.copy().last_script,
              R"(window.paint && window.paint(...[)"
              R"([{"peer":"p1","name":"Bob","color":3,"x":750.0,"y":300.0,"down":true,"ring":[0,0,0,0]}],)"
              R"([{"peer":"p1","name":"Bob","color":3,"rect":[302,90,143,30]}]]))");
}

TEST_F(OverlayLoop, AnOutlineIsRepaintedOnceASecondAndAnEmptyPictureOnlyOnce) {
    ann.outlines(at_keys);
    EXPECT_THAT(calls_of_frame(999ms), IsEmpty());
    EXPECT_THAT(calls_of_frame(1ms), ElementsAre("evaluate"));

    // An identifier that merely begins like Live's is another program. Live's own may go on after
    // a dot, as the beta's does below.
    bring_to_front("com.ableton.lively");
    EXPECT_THAT(calls_of_frame(), ElementsAre("order_out"));
    EXPECT_THAT(calls_of_frame(), IsEmpty());
    bring_to_front("com.ableton.live.beta");
    EXPECT_THAT(calls_of_frame(), ElementsAre("order_front", "evaluate"));

    ann.roster.following.reset();
    // The emptied picture has to be painted once, or the old outline would stay on the page. After
    // that there is nothing to refresh.
    EXPECT_THAT(calls_of_frame(), ElementsAre("evaluate"));
    EXPECT_EQ(ann.painted(), json("[[], []]"));
    EXPECT_THAT(calls_of_frame(5s), IsEmpty());
}

TEST_F(OverlayLoop, WithPointersOffTheOutlineStaysAndTheOwnPointerIsStillSent) {
    must(update_settings(ann.app, [](Settings& settings) { settings.live_pointers = false; }));
    EXPECT_TRUE(ann.outlines(at_keys));
    EXPECT_FALSE(ann.draws(mid_window));
    // (600 - 100) / 1000 = 0.5, so the mouse is still measured and sent.
    EXPECT_EQ(ann.point_at({600, 450})["wx"], 0.5);
}

TEST_F(OverlayLoop, ThePointerIsSentOnChangeEveryFiveSecondsAndNeverAlone) {
    ann.hear(mid_window);
    ann.tick();
    calls_of_frame(4999ms);
    EXPECT_THAT(ann.sent, ElementsAre(nowhere));
    calls_of_frame(1ms);
    EXPECT_EQ(ann.sent.size(), 2);

    const auto peers = std::exchange(ann.roster.peers, {ann.roster.me});
    // With nobody else in the session the frame hides the window, sends nothing and asks for a
    // longer pause.
    EXPECT_EQ(ann.tick(), 400ms);
    EXPECT_FALSE(ann.window.state.copy().shown);
    EXPECT_EQ(ann.sent.size(), 2);

    ann.roster.peers = peers;
    ann.tick();
    // Sent at once, although neither the mouse moved nor five seconds went by: those who came back
    // have not seen it yet.
    EXPECT_EQ(ann.sent.size(), 3);
    ann.desktop.state.lock()->mouse = {600, 450};
    ann.tick();
    EXPECT_EQ(ann.sent.size(), 4);
}

TEST_F(OverlayLoop, TheMouseCountsOnlyOverLivesMainWindowItself) {
    // Two points off the window's real frame on each side, which still counts as the same window.
    // The last case below is three points too high and counts as another one.
    const auto main_window = listed(Seat::live_process, 0, {102, 48, 1002, 798});
    for (const auto& [above, counts] :
         std::vector<std::pair<ListedWindow, bool>>{{listed(getpid(), 3, {100, 50, 1000, 800}), true},
                                                    {listed(7, -1, {100, 50, 1000, 800}), true},
                                                    {listed(7, 0, {0, 0, 600, 900}), true},
                                                    {{.owner_process_id = 7}, true},
                                                    {listed(7, 0, {100, 50, 1000, 800}), false},
                                                    {listed(Seat::live_process, 101, {550, 400, 100, 100}), false},
                                                    {listed(Seat::live_process, 0, {100, 50, 1000, 803}), false}}) {
        // The windows are listed from front to back, so the tested one lies above Live's. The own
        // overlay, a window on a layer below zero, one without layer or bounds, and one that ends
        // at x = 600, left of the mouse at 600.9, do not cover it. A menu of Live's does.
        ann.desktop.state.lock()->windows = {above, main_window};
        EXPECT_EQ(ann.point_at({600.9, 450}, true) != nowhere, counts) << ann.sent.size();
    }
}

TEST_F(OverlayLoop, WithoutTrustItCoversLivesLargestWindowAndPromptsOnceWhileLiveIsInFront) {
    ann.desktop.state.lock()->trusted = false;
    // Only Live's windows on layer 0 are candidates, which rules out the two big ones. The last
    // has negative sides whose product, 810000, would beat 800 × 600 = 480000 if the signs were
    // not checked.
    ann.desktop.state.lock()->windows = {
        listed(Seat::live_process, 8, {0, 0, 3000, 3000}), listed(7, 0, {0, 0, 3000, 3000}),
        listed(Seat::live_process, 0, {1, 2, 800, 600}), listed(Seat::live_process, 0, {0, 0, -900, -900})};
    bring_to_front("com.example.mail");
    ann.tick_later();
    EXPECT_EQ(ann.desktop.state.lock()->trust_prompts, 0);

    bring_to_front("com.ableton.live");
    EXPECT_TRUE(ann.draws(mid_window));
    EXPECT_THAT(ann.window.state.copy().frame, ElementsAre(1, 2, 800, 600));
    EXPECT_FALSE(ann.outlines(at_keys));
    // Several frames have run with Live in front by now, and still there was one prompt.
    EXPECT_EQ(ann.desktop.state.lock()->trust_prompts, 1);

    ann.desktop.state.lock()->trusted = true;
    EXPECT_TRUE(ann.outlines(at_keys));
}

TEST_F(OverlayLoop, ANewMainWindowIsReadEvenIfItHadNoFrameAtFirst) {
    EXPECT_TRUE(ann.outlines(at_keys));
    ann.live.has_main_window = false;
    EXPECT_THAT(calls_of_frame(1s), ElementsAre("order_out"));

    ann.live.has_main_window = true;
    ++ann.live.window_number;
    // The new window is seen before it has a frame. That empty frame must not be kept for it, or
    // the outline below would never appear.
    ann.live.window.frame = {};
    EXPECT_THAT(calls_of_frame(), IsEmpty());

    ann.lay_out({.tracks = {"Keys"}});
    EXPECT_EQ(ann.outlines(at_keys), ann.live.rect_of({"Track Headers", "Keys"}));
}

TEST_F(OverlayLoop, TheSlowerLiveAnswersTheLongerItIsLeftAlone) {
    // Two reads of 10 ms cost 20 ms, and the pause is twelve times that. The same rate would give
    // 24 ms for the first case and 6 s for the last, so the pause is held between 50 ms and 2 s.
    for (const auto& [cost, pause] : {std::pair{1ms, 50ms}, {10ms, 240ms}, {250ms, 2000ms}}) {
        // An idle frame reads two levels: the window's and the pane container's.
        ann.live.on_read = [&] { ann.clock.advance(cost); };
        ann.clock.advance(10s);
        EXPECT_EQ(ann.tick(), pause);
    }
}

TEST_F(OverlayLoop, TheGuardHidesTheWindowBetweenFramesAndThenWaits) {
    // The guard runs on its own thread next to the ticks, so its effects are awaited and not read
    // straight away.
    ann.in_background([&] { ann.overlay.visibility.guard(ann.clock, ann.desktop); });
    ann.hear(mid_window);
    ann.tick();
    ann.clock.elapse(50ms);
    ann.clock.await_sleeper(50ms);
    EXPECT_TRUE(ann.window.state.copy().shown);

    bring_to_front("com.example.mail");
    // No frame runs here, so only the guard can have hidden the window. It then stops its 50 ms
    // rounds until a frame shows the window again.
    ann.clock.elapse(50ms);
    EXPECT_TRUE(eventually([&] { return !ann.window.state.copy().shown; }));
    EXPECT_FALSE(ann.clock.has_sleeper(50ms));

    bring_to_front("com.ableton.live");
    ann.tick();
    EXPECT_TRUE(ann.window.state.copy().shown);
    ann.clock.await_sleeper(50ms);
}

}  // namespace
}  // namespace vendarilo::test
