#pragma once

#include <optional>
#include <string>
#include <vector>

#include "overlay/walker.hpp"

namespace vendarilo::overlay {

/// One of the large parts of Live's window, such as "Browser" or "Arrangement".
struct Pane {
    std::string name;
    Rect rect;
};

/// The tree as seen from the element that holds Live's panes: an unnamed container of the window, or else the window.
/// Paths are relative to that element. Made afresh for each use.
class Panes {
public:
    explicit Panes(Walker& walker);

    Steps full(const Steps& path) const;

    /// The element's children; none when it is not found.
    Walker::Children items(const Steps& path) const;

    /// The element's frame as Live gives it now, past the cache.
    std::optional<Rect> rect_now(const Steps& path) const;

    /// The panes themselves.
    std::vector<Pane> panes() const;

private:
    Walker& walker_;
    Steps base_;
};

}  // namespace vendarilo::overlay
