#pragma once

#include "collab/state/collab.hpp"

namespace vendarilo::collab {

/// Turns the main window into a narrow panel at the right edge of its screen, above all other windows, or puts it back
/// where it was. For the main thread only.
Result<> set_panel_mode(Collab& collab, bool on);

}  // namespace vendarilo::collab
