/*
 * Adapts the main window to the host's frame interface. Positions and the inner size are in
 * physical pixels, while each LogicalSize is in Qt's own units and passes unscaled. Only a
 * reference to the window is kept, so the window must outlive this object.
 */
#pragma once

#include "host/window_frame.hpp"
#include "platform/qt/main_window.hpp"

namespace vendarilo {

class QtWindowFrame final : public WindowFrame {
public:
    explicit QtWindowFrame(QtMainWindow& window) : window_(window) {}

    bool exists() const override;
    Result<PixelPosition> outer_position() const override;
    Result<PixelSize> inner_size() const override;
    bool is_maximized() const override;
    std::optional<Screen> current_screen() const override;
    LogicalSize decorations() const override;

    Result<> set_outer_position(PixelPosition position) override;
    Result<> set_inner_size(PixelSize size) override;
    Result<> set_logical_size(LogicalSize size) override;
    Result<> set_minimum_size(LogicalSize size) override;
    Result<> set_maximized(bool maximized) override;
    Result<> set_always_on_top(bool on_top) override;

private:
    Result<QWidget*> widget() const;

    QtMainWindow& window_;
};

}  // namespace vendarilo
