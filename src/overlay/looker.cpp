/*
 * Keeps the last place found and decides on each call whether to look it up afresh, look it up in
 * the cache or return it as it is.
 */
#include "overlay/looker.hpp"

#include <algorithm>
#include <utility>

namespace vendarilo::overlay {

std::optional<Place> Looker::place(Point mouse, bool down, const LookUp& look_up) {
    const auto now = clock_.now();
    const bool moved = std::exchange(last_position_, mouse) != mouse;
    if (moved) moved_at_ = now;
    const bool was_down = std::exchange(down_, down);

    if (is_full_look_due(mouse, down && !was_down)) {
        found_ = look_up(Reading::Fresh);
        const auto finished = clock_.now();
        last_look_ = FullLook{mouse, finished, finished - now};
    } else if (moved) {
        found_ = look_up(Reading::CachedOnly);
    }
    return found_;
}

bool Looker::is_full_look_due(Point mouse, bool just_pressed) const {
    if (!last_look_) return true;
    // Measured against the last full look, not the last call.
    const bool rests = mouse == last_look_->position;
    if (just_pressed && !rests) return true;

    const auto now = clock_.now();
    const bool is_moving = now - moved_at_ < 150ms;
    const Duration pause_for_mouse = rests ? 2000ms : is_moving ? 120ms : 0ms;
    // A look that took 30 ms asks for a pause of 600 ms, one of 200 ms for the limit of 3 s.
    const auto pause_for_cost = std::min<Duration>(20 * last_look_->took, 3s);
    return now - last_look_->finished >= std::max(pause_for_mouse, pause_for_cost);
}

}  // namespace vendarilo::overlay
