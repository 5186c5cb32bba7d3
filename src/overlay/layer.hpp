#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json_fields.hpp"
#include "overlay/rect.hpp"
#include "overlay/visibility.hpp"

namespace vendarilo::overlay {

// What ui/overlay.html draws. Positions count from the window's top left corner: in points here, and in device pixels
// once they are painted.

/// Another person's pointer.
struct Mark {
    std::string peer;
    std::string name;
    std::uint64_t color = 0;
    double x = 0;
    double y = 0;
    bool down = false;

    /// Always zeros.
    std::array<std::int32_t, 4> ring{};

    static auto json_fields() {
        return fields(field("peer", &Mark::peer), field("name", &Mark::name), field("color", &Mark::color),
                      field("x", &Mark::x), field("y", &Mark::y), field("down", &Mark::down),
                      field("ring", &Mark::ring));
    }
};

/// The outline around what the followed person is at.
struct Pick {
    std::string peer;
    std::string name;
    std::uint64_t color = 0;

    /// x, y, width and height.
    std::array<std::int32_t, 4> rect{};

    static auto json_fields() {
        return fields(field("peer", &Pick::peer), field("name", &Pick::name), field("color", &Pick::color),
                      field("rect", &Pick::rect));
    }
};

/// The overlay window and what it last showed. The window is opened for the first picture that is not empty, and from
/// then on only ever hidden.
class Layer {
public:
    Layer(OverlayWindow& window, Visibility& visibility, const Clock& clock)
        : window_(window), visibility_(visibility), clock_(clock) {}

    /// Lays the window over Live's and shows the whole picture in it.
    void draw(std::vector<Mark> marks, std::vector<Pick> picks, const Rect& live_window);

private:
    bool open();

    OverlayWindow& window_;
    Visibility& visibility_;
    const Clock& clock_;
    bool is_open_ = false;
    Rect placed_;
    std::string painted_;
    Instant painted_at_;
};

}  // namespace vendarilo::overlay
