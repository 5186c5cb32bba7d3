#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "overlay/landing.hpp"
#include "overlay/panes.hpp"

// The pointer object that travels between the people of a session. It says where the mouse is three times over, from
// fine to coarse: in an element, in a pane and in the window. The receiver uses the finest that it can find.
namespace vendarilo::overlay {

struct Fractions {
    double x = 0;
    double y = 0;

    bool operator==(const Fractions&) const = default;
};

struct InPane {
    std::string name;
    Fractions at;

    bool operator==(const InPane&) const = default;
};

/// This user's mouse over Live's window.
struct Mouse {
    /// Still without a place.
    Mouse(Point position, const Rect& window_rect, const std::vector<Pane>& panes);

    std::optional<Place> place;

    /// The smallest named pane under it.
    std::optional<InPane> pane;
    Fractions window;
};

/// The pointer object for a mouse that is over Live, or for none.
Json pointer(const std::optional<Mouse>& mouse, bool down);

/// A peer's pointer object: those of its parts that make sense.
struct Theirs {
    std::optional<Fractions> window;
    std::optional<Place> place;
    std::optional<InPane> pane;
    bool down = false;

    /// Where to draw it here, from the window's top left corner. Without a walker, its place is of no use.
    std::optional<ScreenPoint> spot(const Rect& window_rect, Walker* walker, const std::vector<Pane>& panes) const;
};

/// Takes any value. Nothing when no part of it says where the pointer is.
std::optional<Theirs> read_pointer(const Json& ptr);

}  // namespace vendarilo::overlay
