#pragma once

#include "tests/overlay/support/seat.hpp"

namespace vendarilo::bench {

/// The overlay's loop in a session with eight others, who point at the last tracks of the Arrangement. Time stands
/// still, so every level of Live's tree that a frame needs has been read and stays fresh.
class OverlayFrames {
public:
    explicit OverlayFrames(int tracks);

    /// Draws frames with a moving mouse, and gives how often they read an element's children.
    int draw(int frames);

private:
    test::Seat seat_;
};

}  // namespace vendarilo::bench
