#pragma once

#include <optional>
#include <vector>

#include "overlay/layer.hpp"
#include "overlay/live_window.hpp"
#include "overlay/targets.hpp"

namespace vendarilo::overlay {

/// Outlines the first of the followed person's targets that shows in this user's window. While the targets stay the
/// same, it looks for them at most every 250 ms.
class Picker {
public:
    explicit Picker(const Clock& clock) : clock_(clock) {}

    /// None or one.
    std::vector<Pick> picks(const std::optional<Followed>& followed, View view, const LiveWindow& window);

    void forget() { last_.reset(); }

private:
    struct Searched {
        std::vector<Target> targets;

        /// From the window's corner.
        std::optional<Rect> outline;
        Instant at;
    };

    const Clock& clock_;
    std::optional<Searched> last_;
};

}  // namespace vendarilo::overlay
