#pragma once

#include "collab/state/collab.hpp"
#include "overlay/overlay.hpp"

namespace vendarilo::overlay {

/// What the Live link is to do with the other people's pointers.
std::function<void(const collab::live_link::Event::Pointer&)> pointer_listener(const App& app, Overlay& overlay);

/// Starts the loop and its guard, once. They idle until somebody else is in a live session.
void start(collab::Collab& collab, Overlay& overlay);

}  // namespace vendarilo::overlay
