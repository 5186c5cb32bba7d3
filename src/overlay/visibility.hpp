#pragma once

#include "base/monitor.hpp"
#include "host/desktop.hpp"
#include "host/overlay_window.hpp"

namespace vendarilo::overlay {

/// Shows and hides the overlay window, for the loop and the guard alike. Only a change reaches the window, and
/// changes reach it in the order in which they were decided.
class Visibility {
public:
    explicit Visibility(OverlayWindow& window) : window_(window) {}

    /// Whether it was hidden until now.
    bool show();
    void hide();

    /// Until the clock stops, hides the window within 50 ms of Live leaving the front: the loop may sleep for 2 s.
    void guard(Clock& clock, Workspace& workspace);

private:
    OverlayWindow& window_;
    Monitor<bool> SHOWN;
};

}  // namespace vendarilo::overlay
