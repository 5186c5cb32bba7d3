#pragma once

#include <optional>

#include "collab/state/collab.hpp"

// Saving and freezing are not open to a Live script, so they are done with Live's keyboard shortcuts.
namespace vendarilo::collab {

/// The freeze shortcut also unfreezes.
enum class LiveShortcut { Save, Freeze };

/// Presses the shortcut, unless another application is in front or the user holds a modifier key or a mouse button.
/// Answers whether it did.
bool press_if_clear(App& app, LiveShortcut shortcut);

/// Brings Live to the front and waits until the user holds nothing. False when that did not happen in time.
bool await_clear_moment(App& app, Duration timeout);

/// Presses the shortcut at the first such moment. False when none came in time.
bool press_in_live(App& app, LiveShortcut shortcut, Duration timeout);

/// Has autosave save that set as soon as it can. Without a set, no save is owed any more.
void set_owed(Collab& collab, std::optional<Path> set);

}  // namespace vendarilo::collab
