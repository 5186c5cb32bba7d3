#pragma once

#include <string>

#include "base/result.hpp"

namespace vendarilo {

/// The transparent window that lies over Live and shows the embedded overlay page. It stays on top, on every
/// workspace, and takes neither clicks nor focus. Worker threads call it; only `open` waits for the main thread, and
/// the rest happens there in the order of the calls, or not at all while the window is not open.
class OverlayWindow {
public:
    virtual ~OverlayWindow() = default;

    /// Creates the window, hidden, in place of any earlier one.
    virtual Result<> open() = 0;

    /// In points, from the top left of the main display.
    virtual void set_frame(int x, int y, int width, int height) = 0;

    virtual void order_front() = 0;
    virtual void order_out() = 0;

    /// Device pixels to a point on the window's screen; 1 while that is not known.
    virtual double scale_factor() const = 0;

    /// Runs a script in the page and drops its outcome.
    virtual void evaluate(std::string script) = 0;
};

}  // namespace vendarilo
