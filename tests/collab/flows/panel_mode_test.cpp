/*
 * Drives collab::set_panel_mode against a fake window frame and reads the frame's fields
 * afterwards. Turning the mode on moves, resizes and pins the window, and turning it off restores
 * what the first call found. The tests therefore depend on the order of their calls and on the
 * state the window holds before the first one.
 */
#include "collab/panel_mode.hpp"

#include "tests/support/computer.hpp"

namespace vendarilo::test {
namespace {

class PanelMode : public testing::Test {
protected:
    Result<> set_panel_mode(bool on) { return collab::set_panel_mode(collab, on); }

    Computer computer;
    collab::Collab& collab = computer.own<collab::Collab>(computer.app);
    FakeWindowFrame& window = computer.window_frame;
};

TEST_F(PanelMode, StandsAtTheRightEdgeOfTheWorkArea) {
    struct Case {
        std::optional<Screen> screen;
        PixelSize size;
        PixelPosition position;
    };
    // Sizes are 420 by 860 times the scale, cut to the work area. At scale 2 the height 1720
    // becomes 1700, and x is 2880 - 840 = 2040. At 1.125 the width 472.5 rounds to 473, wider than
    // the 400 available, so x stops at the left edge, -400.
    const std::vector<Case> cases = {{std::nullopt, {420, 860}, window.position},
                                     {Screen{1, {0, 25}, {1920, 1055}}, {420, 860}, {1500, 25}},
                                     {Screen{2, {0, 50}, {2880, 1700}}, {840, 1700}, {2040, 50}},
                                     {Screen{1.125, {-400, 0}, {400, 2000}}, {473, 968}, {-400, 0}}};
    for (const auto& [screen, size, position] : cases) {
        window.screen = screen;
        must(set_panel_mode(true));
        EXPECT_EQ(window.size, size);
        EXPECT_EQ(window.position, position);
    }
    EXPECT_TRUE(window.always_on_top);
    EXPECT_EQ(window.minimum_size, (LogicalSize{420, 480}));
}

TEST_F(PanelMode, GoesBackToTheBoundsFromBeforeItWasFirstTurnedOn) {
    window.maximized = true;
    const auto before = std::pair(window.position, window.size);
    must(set_panel_mode(true));
    // The second call must not record the panel's own bounds as the ones to restore.
    must(set_panel_mode(true));
    EXPECT_FALSE(window.maximized);

    // A refused change must keep the remembered bounds, or the retry below would have nothing to
    // restore.
    window.refuses_changes = true;
    EXPECT_EQ(failure_of(set_panel_mode(false)), "Could not change the window.");
    window.refuses_changes = false;
    must(set_panel_mode(false));
    EXPECT_EQ(std::pair(window.position, window.size), before);
    EXPECT_TRUE(window.maximized);
    EXPECT_FALSE(window.always_on_top);
    EXPECT_EQ(window.minimum_size, main_window_minimum_size);

    // Turning the mode off when it is already off must not apply the old bounds a second time.
    window.position = {1, 1};
    must(set_panel_mode(false));
    EXPECT_EQ(window.position, (PixelPosition{1, 1}));
}

TEST_F(PanelMode, NeedsTheWindow) {
    window.created = false;
    EXPECT_EQ(failure_of(set_panel_mode(true)), "The Vendarilo window is not open.");
    EXPECT_FALSE(window.always_on_top);
}

}  // namespace
}  // namespace vendarilo::test
