#pragma once

#include <utility>

#include "base/monitor.hpp"

namespace vendarilo::collab {

/// The wake-up of the thread that uploads drafts.
class DraftsWorker {
public:
    /// Asks for a pass now. A kick that comes during a pass is remembered, and another pass follows.
    void kick() {
        kicked_.update([](bool& kicked) { kicked = true; });
    }

    /// Waits for a kick, until the deadline at most. False when the clock has stopped.
    [[nodiscard]] bool rest_until(Clock& clock, Instant deadline) {
        kicked_.wait_until(clock, deadline, [](bool& kicked) { return std::exchange(kicked, false); });
        return !clock.stopped();
    }

private:
    Monitor<bool> kicked_;
};

}  // namespace vendarilo::collab
