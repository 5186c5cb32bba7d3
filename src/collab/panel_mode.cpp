/*
 * Turns the main window into a narrow panel that stays on top at the right edge of the screen, and
 * back. Entering stores the window's bounds in `PANEL_BOUNDS`, and leaving takes them out again.
 * The lock on them is held for the whole change, so two switches cannot mix their steps.
 */
#include "collab/panel_mode.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vendarilo::collab {
namespace {

constexpr LogicalSize panel_size{420, 860};
constexpr LogicalSize panel_minimum_size{420, 480};

// Rounds to whole pixels, so 420 points at scale 1.5 give 630. The clamp comes before the cast,
// because converting a double that is out of range is undefined.
std::uint32_t pixels(int points, double scale) {
    constexpr double most = std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(std::clamp(std::round(scale * points), 0.0, most));
}

/// A window that will not move is a panel all the same.
void move_to_right_edge(WindowFrame& window, const Screen& screen) {
    const auto area = screen.work_area_size;
    const PixelSize size{pixels(panel_size.width, screen.scale),
                         std::min(pixels(panel_size.height, screen.scale), area.height)};
    auto position = screen.work_area_position;
    // On a work area 1920 wide at scale 1, the panel moves 1500 to the right. The inner `min`
    // keeps the unsigned subtraction from wrapping when the area is narrower than the panel.
    position.x += static_cast<std::int32_t>(area.width - std::min(size.width, area.width));

    std::ignore = window.set_inner_size(size);
    std::ignore = window.set_outer_position(position);
}

Result<> enter_panel(WindowFrame& window, std::optional<PanelBounds>& saved) {
    // Entering twice must not overwrite the bounds with those of the panel. If reading them fails,
    // nothing has been changed yet.
    if (!saved) saved = PanelBounds{TRY(window.outer_position()), TRY(window.inner_size()), window.is_maximized()};

    std::ignore = window.set_maximized(false);
    // Set before the size, so that an earlier, larger minimum cannot hold the panel back.
    TRY(window.set_minimum_size(panel_minimum_size));
    TRY(window.set_logical_size(panel_size));
    TRY(window.set_always_on_top(true));
    if (const auto screen = window.current_screen()) move_to_right_edge(window, *screen);
    return {};
}

Result<> leave_panel(WindowFrame& window, std::optional<PanelBounds>& saved) {
    TRY(window.set_always_on_top(false));
    TRY(window.set_minimum_size(main_window_minimum_size));

    // Emptying `saved` lets the next entry record fresh bounds. A failure above returns before
    // this and keeps them for another try.
    if (const auto bounds = std::exchange(saved, std::nullopt)) {
        std::ignore = window.set_inner_size(bounds->size);
        std::ignore = window.set_outer_position(bounds->position);
        if (bounds->maximized) std::ignore = window.set_maximized(true);
    }
    return {};
}

}  // namespace

Result<> set_panel_mode(Collab& collab, bool on) {
    auto& window = collab.app.window_frame;
    if (!window.exists()) return fail("The Vendarilo window is not open.");

    const auto saved = collab.PANEL_BOUNDS.lock();
    const auto changed = on ? enter_panel(window, *saved) : leave_panel(window, *saved);
    if (!changed) return fail("Could not change the window.");
    return {};
}

}  // namespace vendarilo::collab
