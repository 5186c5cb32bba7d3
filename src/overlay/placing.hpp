#pragma once

#include <optional>

#include "overlay/walker.hpp"

namespace vendarilo::overlay {

/// The place under this user's pointer: an element that covers at most a fifth of the window or, over the
/// Arrangement's lane, a track row and a bar. It visits at most 40 elements, `longest_path` levels deep.
std::optional<Place> place_at(Walker& walker, Point pointer, const Rect& window, Reading reading);

}  // namespace vendarilo::overlay
