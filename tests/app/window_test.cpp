/*
 * Checks the size, place and stacking of the main window, as the desktop reports them and not as
 * the page believes. The fixture starts the program and waits for the setup page, so a test begins
 * with a running program and no sign-in. Window changes take effect some time after the request,
 * so the checks poll until the wanted state appears.
 */
#include "tests/app/harness/real_computer.hpp"

namespace vendarilo::test {
namespace {

constexpr auto main_window = "Vendarilo";

class Window : public testing::Test {
protected:
    // The members below are built before this body runs, so the computer is ready to start.
    Window() {
        ann.start();
        ann.page.await_path("/desktop/setup");
    }

    // Reads the bounds again at each try, so the condition judges one fresh snapshot at a time.
    bool comes_to(const std::function<bool(const WindowBounds&)>& is_wanted) const {
        return eventually([&] { return is_wanted(ann.display.bounds_of(main_window)); });
    }

    bool stays_on_top() const {
        return contains(ann.session.output_of("xprop", {"-id", ann.display.window_id(main_window), "_NET_WM_STATE"}),
                        "ABOVE");
    }

    void xdotool(const std::string& action, std::vector<std::string> arguments = {}) const {
        // The window id follows the action, as in "windowsize ID 100 100".
        arguments.insert(arguments.begin(), {action, ann.display.window_id(main_window)});
        ann.session.output_of("xdotool", std::move(arguments));
    }

    standin::Service service;
    RealComputer ann{service};
};

TEST_F(Window, BecomesAPanelAndReturnsToItsPlace) {
    ann.display.focus(main_window);
    const auto before = ann.display.bounds_of(main_window);
    EXPECT_EQ(std::pair(before.width, before.height), std::pair(1280, 800));

    must(ann.page.invoke("set_panel_mode", {{"on", true}}));
    // The right edge may fall up to two pixels short: on a screen 1920 wide, x must be at least
    // 1498.
    EXPECT_TRUE(comes_to([](const auto& panel) { return panel.width == 420 && panel.x + 420 >= Display::width - 2; }));
    EXPECT_TRUE(eventually([&] { return stays_on_top(); }));

    must(ann.page.invoke("set_panel_mode", {{"on", false}}));
    EXPECT_TRUE(comes_to([&](const auto& bounds) { return bounds == before; }));
    EXPECT_TRUE(eventually([&] { return !stays_on_top(); }));

    // Asks for less than the smallest size, so the window must settle at 800 by 560.
    xdotool("windowsize", {"100", "100"});
    EXPECT_TRUE(comes_to([](const auto& least) { return least.width == 800 && least.height == 560; }));
}

TEST_F(Window, ComesBackWhereItWasWhenClosedOrMinimised) {
    ann.display.focus(main_window);
    xdotool("windowmove", {"40", "60"});
    // Waits for the move to land before the place is noted; otherwise the old place could be taken
    // as the one to return to.
    EXPECT_TRUE(comes_to([](const auto& bounds) { return bounds.x < 50; }));
    const auto before = ann.display.bounds_of(main_window);

    for (const bool closes : {true, false}) {
        closes ? ann.display.close(main_window) : xdotool("windowminimize");
        EXPECT_TRUE(eventually([&] { return !ann.display.shows(main_window); }));

        EXPECT_EQ(ann.start_second().code, 0);
        EXPECT_TRUE(comes_to([&](const auto& bounds) { return bounds == before; })) << closes;
    }
}

}  // namespace
}  // namespace vendarilo::test
