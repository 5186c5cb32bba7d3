/*
 * Paints pointers and outlines into the overlay window by running a script call in its page. draw
 * opens the window on demand and keeps it on Live's frame. The last payload and its time decide
 * whether the picture is sent again.
 */
#include "overlay/layer.hpp"

#include "base/json_record.hpp"
#include "base/log.hpp"

namespace vendarilo::overlay {
namespace {

std::string in_device_pixels(std::vector<Mark> marks, std::vector<Pick> picks, double scale) {
    for (auto& mark : marks) {
        mark.x *= scale;
        mark.y *= scale;
    }
    for (auto& pick : picks) {
        for (auto& number : pick.rect) number = rounded(number * scale);
    }
    return fmt::format("[{},{}]", json_text(marks), json_text(picks));
}

}  // namespace

void Layer::draw(std::vector<Mark> marks, std::vector<Pick> picks, const Rect& live_window) {
    const bool is_empty = marks.empty() && picks.empty();
    // A failed open leaves is_open_ false, so the next picture that is not empty tries again.
    if (!is_open_ && (is_empty || !open())) return;

    if (std::exchange(placed_, live_window) != live_window) {
        window_.set_frame(placed_.x, placed_.y, std::max(placed_.width, 1), std::max(placed_.height, 1));
    }
    // No payload is an empty string, so clearing the last one forces a repaint.
    if (visibility_.show()) painted_.clear();

    // The page drops what comes while it loads, so a picture is repeated even when it has not changed.
    const auto now = clock_.now();
    // Worked out before the vectors are moved away. Pointers are painted on every call, outlines
    // alone once a second, an empty picture only on a change.
    const bool is_due = !marks.empty() || (!picks.empty() && now - painted_at_ >= 1s);
    auto payload = in_device_pixels(std::move(marks), std::move(picks), window_.scale_factor());
    if (payload == painted_ && !is_due) return;

    window_.evaluate(fmt::format("window.paint && window.paint(...{})", payload));
    painted_ = std::move(payload);
    painted_at_ = now;
}

bool Layer::open() {
    const auto opened = window_.open();
    if (!opened) log_line("[live] cannot open the layer over Ableton: {}", opened.error());
    is_open_ = opened.has_value();
    return is_open_;
}

}  // namespace vendarilo::overlay
