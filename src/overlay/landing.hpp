#pragma once

#include <cstddef>
#include <optional>

#include "overlay/arrangement.hpp"
#include "overlay/walker.hpp"

namespace vendarilo::overlay {

/// How far a peer's path leads in this user's tree.
struct Land {
    /// The bar ruler, when the path leads into the Arrangement's track headers.
    std::optional<Ruler> bars;

    /// The keys walked here, and the rectangle of the last element entered.
    Steps path;
    Rect rect;

    /// What the window and that element's ancestors leave visible, and the nearest of them. Rows count for neither,
    /// since a row's children lie outside it.
    Rect clip;
    Rect container;

    /// How many of the peer's steps found their element, and whether none is left over.
    std::size_t matched = 0;
    bool complete = false;
};

/// Follows a peer's path, forgiving two unnamed containers that only one of the two trees has. Nothing when no step
/// matches.
std::optional<Land> land_path(Walker& walker, const Steps& path, const Rect& window);

/// The rectangle of the element at the very end of a peer's path, when some of it is visible.
std::optional<Rect> find_rect(Walker& walker, const Steps& path, const Rect& window);

}  // namespace vendarilo::overlay
