#pragma once

#include <cstdint>
#include <optional>

#include "base/result.hpp"

namespace vendarilo {

/// Physical pixels on the desktop.
struct PixelPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const PixelPosition&) const = default;
};

struct PixelSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    bool operator==(const PixelSize&) const = default;
};

/// Points, which the screen's scale factor turns into pixels.
struct LogicalSize {
    int width = 0;
    int height = 0;

    bool operator==(const LogicalSize&) const = default;
};

inline constexpr LogicalSize main_window_size{1280, 800};
inline constexpr LogicalSize main_window_minimum_size{800, 560};

struct Screen {
    double scale = 1;

    /// What the menu bar and the Dock leave free.
    PixelPosition work_area_position;
    PixelSize work_area_size;
};

/// The size and place of the main window. For the main thread only.
class WindowFrame {
public:
    virtual ~WindowFrame() = default;

    /// False until setup has created the window.
    virtual bool exists() const = 0;

    virtual Result<PixelPosition> outer_position() const = 0;
    virtual Result<PixelSize> inner_size() const = 0;
    virtual bool is_maximized() const = 0;
    virtual std::optional<Screen> current_screen() const = 0;

    /// What the window's frame adds to its size, the title bar among it, as far as the system knows it.
    virtual LogicalSize decorations() const = 0;

    virtual Result<> set_outer_position(PixelPosition position) = 0;
    virtual Result<> set_inner_size(PixelSize size) = 0;
    virtual Result<> set_logical_size(LogicalSize size) = 0;
    virtual Result<> set_minimum_size(LogicalSize size) = 0;
    virtual Result<> set_maximized(bool maximized) = 0;
    virtual Result<> set_always_on_top(bool on_top) = 0;
};

}  // namespace vendarilo
