#pragma once

#include <optional>

#include "overlay/hits.hpp"
#include "overlay/people.hpp"
#include "overlay/spot.hpp"

namespace vendarilo::overlay {

/// The element that shows a peer's spot in this user's window, who is in `view`. A clip whose slot is not to be seen
/// gives its track.
std::optional<Hit> find_spot(const Panes& panes, const Spot& spot, View view, const Rect& window);

}  // namespace vendarilo::overlay
