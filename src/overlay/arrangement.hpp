#pragma once

#include <optional>

#include "overlay/nodes.hpp"

// The geometry of Live's Arrangement: track headers, the lane beside them, and the bar ruler.
namespace vendarilo::overlay {

/// The track headers among the children of the element at `parent`, when that is the Arrangement; else null.
const Node* arrangement_headers(const Steps& parent, const Nodes& children);

/// Where clips and automation lie: the wider side of the Arrangement beside its track headers.
Rect lane_beside(const Rect& arrangement, const Rect& headers);

struct Ruler {
    double first_bar_x = 0;
    double bar_width = 0;

    /// With three decimals; bar 1 starts at 1.0.
    double bar_at(double x) const { return round3((x - first_bar_x) / bar_width) + 1; }
    double x_of(double bar) const { return first_bar_x + bar_width * (bar - 1); }

    bool operator==(const Ruler&) const = default;
};

/// Measures the ruler by its outermost bar labels among the Arrangement's children. It takes two of them.
std::optional<Ruler> measure_bars(const Nodes& nodes, const Rect& lane, const Rect& headers);

}  // namespace vendarilo::overlay
