/*
 * Switches the flag and the window together within one access to the monitor, so the loop and the
 * guard cannot undo each other halfway. While nothing is shown, the guard waits without polling.
 */
#include "overlay/visibility.hpp"

#include "host/front_live.hpp"

namespace vendarilo::overlay {

bool Visibility::show() {
    return SHOWN.update([&](bool& shown) {
        if (std::exchange(shown, true)) return false;
        window_.order_front();
        return true;
    });
}

void Visibility::hide() {
    const auto shown = SHOWN.lock();
    if (std::exchange(*shown, false)) window_.order_out();
}

void Visibility::guard(Clock& clock, Workspace& workspace) {
    while (SHOWN.wait(clock, [](bool shown) { return shown; }) && clock.sleep_for(50ms)) {
        if (!live_in_front(workspace)) hide();
    }
}

}  // namespace vendarilo::overlay
