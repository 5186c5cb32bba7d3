/*
 * Reads and changes the main window's place, size and state, converting between physical pixels
 * and the logical units of Qt's widgets. The widget is fetched anew on every call, because it is
 * null before the window is created and after the event loop closes. Without it, calls that return
 * a Result fail, and the others give false, no screen or a default size.
 */
#include "platform/qt/window_frame.hpp"

#include <QScreen>
#include <QWindow>

namespace vendarilo {
namespace {

// Qt rounds each product to the nearest whole number: at a scale of 1.5, x = 101 becomes 151.5 and
// then 152.
PixelPosition in_pixels(QPoint point, double scale) {
    const auto pixels = point * scale;
    return {pixels.x(), pixels.y()};
}

PixelSize in_pixels(QSize size, double scale) {
    const auto pixels = size * scale;
    return {static_cast<std::uint32_t>(pixels.width()), static_cast<std::uint32_t>(pixels.height())};
}

}  // namespace

Result<QWidget*> QtWindowFrame::widget() const {
    if (!exists()) return fail("There is no window.");
    return window_.widget();
}

bool QtWindowFrame::exists() const { return window_.widget() != nullptr; }

Result<PixelPosition> QtWindowFrame::outer_position() const {
    const auto* const window = TRY(widget());
    return in_pixels(window->pos(), window->devicePixelRatio());
}

Result<PixelSize> QtWindowFrame::inner_size() const {
    const auto* const window = TRY(widget());
    return in_pixels(window->size(), window->devicePixelRatio());
}

bool QtWindowFrame::is_maximized() const { return exists() && window_.widget()->isMaximized(); }

std::optional<Screen> QtWindowFrame::current_screen() const {
    // The scale and the area both come from the screen the window is on. The area leaves out what
    // the system reserves, such as a taskbar or dock.
    const auto* const screen = exists() ? window_.widget()->screen() : nullptr;
    if (!screen) return std::nullopt;
    const auto scale = screen->devicePixelRatio();
    const auto area = screen->availableGeometry();
    return Screen{scale, in_pixels(area.topLeft(), scale), in_pixels(area.size(), scale)};
}

LogicalSize QtWindowFrame::decorations() const {
    if (!exists()) return {};
    auto* const window = window_.widget();

    // The system knows the frame once the window is made, even while it is hidden; on X11, only once it is mapped.
    window->winId();
    // Logical units, not pixels: margins of 1 left, 1 right, 30 top and 1 bottom give 2 by 31.
    const auto margins = window->windowHandle()->frameMargins();
    return {margins.left() + margins.right(), margins.top() + margins.bottom()};
}

Result<> QtWindowFrame::set_outer_position(PixelPosition position) {
    auto* const window = TRY(widget());
    // The inverse of `outer_position`, rounded again: at 1.5, pixel 152 gives 101.33 and so 101.
    // The factor is the one of the screen the window is on before the move.
    window->move(QPoint(position.x, position.y) / window->devicePixelRatio());
    return {};
}

Result<> QtWindowFrame::set_inner_size(PixelSize size) {
    auto* const window = TRY(widget());
    window->resize((QSizeF(size.width, size.height) / window->devicePixelRatio()).toSize());
    return {};
}

Result<> QtWindowFrame::set_logical_size(LogicalSize size) {
    TRY(widget())->resize(size.width, size.height);
    return {};
}

Result<> QtWindowFrame::set_minimum_size(LogicalSize size) {
    TRY(widget())->setMinimumSize(size.width, size.height);
    return {};
}

Result<> QtWindowFrame::set_maximized(bool maximized) {
    auto* const window = TRY(widget());
    // Changes the one flag and keeps the rest, so a minimized window stays minimized.
    window->setWindowState(window->windowState().setFlag(Qt::WindowMaximized, maximized));
    return {};
}

Result<> QtWindowFrame::set_always_on_top(bool on_top) {
    auto* const window = TRY(widget());

    // Changing a widget's flags would hide it and make its native window anew.
    window->overrideWindowFlags(window->windowFlags().setFlag(Qt::WindowStaysOnTopHint, on_top));
    // If there is no native window yet, it will be made with the flags stored above.
    if (auto* const native = window->windowHandle()) native->setFlag(Qt::WindowStaysOnTopHint, on_top);
    return {};
}

}  // namespace vendarilo
