#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "base/time.hpp"

namespace vendarilo::bench {

/// What a window showed, one 0xRRGGBB value a pixel, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    /// How many pixels differ, counting every pixel of the larger where the sizes differ.
    std::size_t pixels_unlike(const Picture& other) const;
};

/// What the window showed once something was drawn into it, and when it was drawn.
struct Frame {
    Instant drawn;
    Picture picture;
};

/// Sees, as the X server does, the first window that one process maps on a display, and what is drawn into it. It
/// has to be made before the process starts, so that it sees the window from its creation on.
class WindowWatch {
public:
    /// Connects to the display, "DISPLAY" as the variable names it.
    explicit WindowWatch(const std::string& display);
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    /// The next drawing into the process's first mapped window since the last frame, or nothing when none comes in
    /// time. Drawings that come together make one frame.
    std::optional<Frame> next_frame(pid_t process, Duration wait);

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

}  // namespace vendarilo::bench
