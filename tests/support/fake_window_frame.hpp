/*
 * Plain public fields stand in for a native window. A test sets them to choose what the getters
 * report, and reads them back to see what the setters did. The plain setters go through `change`,
 * so `refuses_changes` turns them all into failures at once. The fields stay independent:
 * maximizing, for instance, leaves `size` and `position` alone.
 */
#pragma once

#include "host/window_frame.hpp"

namespace vendarilo::test {

class FakeWindowFrame final : public WindowFrame {
public:
    bool created = true;
    bool refuses_changes = false;
    std::optional<Screen> screen = Screen{2, {0, 50}, {2880, 1650}};

    PixelPosition position{200, 100};
    PixelSize size{2560, 1600};
    LogicalSize minimum_size = main_window_minimum_size;
    bool maximized = false;
    LogicalSize frame;
    bool always_on_top = false;

    bool exists() const override { return created; }
    Result<PixelPosition> outer_position() const override { return position; }
    Result<PixelSize> inner_size() const override { return size; }
    bool is_maximized() const override { return maximized; }
    std::optional<Screen> current_screen() const override { return screen; }
    LogicalSize decorations() const override { return frame; }

    Result<> set_outer_position(PixelPosition value) override { return change(position, value); }
    Result<> set_inner_size(PixelSize value) override { return change(size, value); }
    Result<> set_minimum_size(LogicalSize value) override { return change(minimum_size, value); }
    Result<> set_maximized(bool value) override { return change(maximized, value); }
    Result<> set_always_on_top(bool value) override { return change(always_on_top, value); }

    Result<> set_logical_size(LogicalSize value) override {
        // Scales by the current screen, or by 1 without one, and the cast drops any fraction. At
        // scale 2, 1000 points become 2000 pixels.
        const auto pixels = [&](int points) {
            return static_cast<std::uint32_t>(points * (screen ? screen->scale : 1));
        };
        return set_inner_size({pixels(value.width), pixels(value.height)});
    }

private:
    template <class T>
    Result<> change(T& property, T value) const {
        // A refused change leaves the old value in place.
        if (refuses_changes) return fail("refused");
        property = value;
        return {};
    }
};

}  // namespace vendarilo::test
