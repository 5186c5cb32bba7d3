/*
 * Samples where this user's mouse is over Live and sends the sample on. report skips one equal to
 * the last until 5 s have passed. sample asks the looker for a place in the tree only when the
 * point is uncovered and the window comes with a walker.
 */
#include "overlay/own_pointer.hpp"

#include <cmath>

#include "overlay/placing.hpp"

namespace vendarilo::overlay {
namespace {

Point mouse_position(Input& input) {
    const auto location = input.mouse_location().value_or(ScreenPoint{-1, -1});
    // Rounding down also holds for negative positions: 99.7 becomes 99 and -0.5 becomes -1.
    return {rounded(std::floor(location.x)), rounded(std::floor(location.y))};
}

/// The place without the containers that the others' trees may lack.
std::optional<Place> portable(std::optional<Place> place) {
    if (!place) return std::nullopt;
    std::erase_if(place->path, [](const Step& step) { return step.is_unnamed_container(); });
    // A path of unnamed containers alone is empty by now and counts as no place.
    if (place->path.empty()) return std::nullopt;
    return place;
}

}  // namespace

void OwnPointer::report(const std::optional<LiveWindow>& window) {
    auto ptr = sample(window);
    if (last_ && last_->ptr == ptr && app_.clock.now() - last_->at < 5s) return;
    send_(ptr);
    last_ = Sent{std::move(ptr), app_.clock.now()};
}

Json OwnPointer::sample(const std::optional<LiveWindow>& window) {
    const auto position = mouse_position(app_.input);
    if (!window || !is_uncovered_at(app_.workspace, *window, position)) return pointer(std::nullopt, false);

    const bool down = app_.input.is_button_down(MouseButton::Left);
    Mouse mouse(position, window->rect, window->panes);
    if (window->walker) {
        mouse.place = looker_.place(position, down, [&](Reading reading) {
            return portable(place_at(*window->walker, position, window->rect, reading));
        });
    }
    return pointer(mouse, down);
}

}  // namespace vendarilo::overlay
