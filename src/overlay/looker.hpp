#pragma once

#include <functional>
#include <optional>

#include "base/clock.hpp"
#include "overlay/walker.hpp"

namespace vendarilo::overlay {

/// Decides when the place under the mouse is worth asking Live for. A resting mouse asks every 2 s; a moving one is
/// answered from the cache and asks as often as the cost allows; a press at a new position asks at once.
class Looker {
public:
    using LookUp = std::function<std::optional<Place>(Reading)>;

    explicit Looker(const Clock& clock) : clock_(clock) {}

    std::optional<Place> place(Point mouse, bool down, const LookUp& look_up);

private:
    struct FullLook {
        Point position;
        Instant finished;
        Duration took;
    };

    bool is_full_look_due(Point mouse, bool just_pressed) const;

    const Clock& clock_;
    std::optional<Place> found_;
    std::optional<FullLook> last_look_;
    std::optional<Point> last_position_;
    Instant moved_at_;
    bool down_ = false;
};

}  // namespace vendarilo::overlay
