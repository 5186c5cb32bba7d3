#pragma once

#include "overlay/peer_pointers.hpp"
#include "overlay/visibility.hpp"

namespace vendarilo::overlay {

/// What the overlay's threads and the Live link's share. It outlives them.
struct Overlay {
    explicit Overlay(OverlayWindow& overlay_window) : window(overlay_window), visibility(overlay_window) {}

    OverlayWindow& window;
    Visibility visibility;
    PeerPointers pointers;
};

}  // namespace vendarilo::overlay
