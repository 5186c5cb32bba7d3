#include <algorithm>

#include "overlay/pointer.hpp"

namespace vendarilo::overlay {
namespace {

/// The peer's pane as it lies in this user's window, and the peer's fractions in it.
struct PaneHere {
    Rect rect;
    Fractions at;

    ScreenPoint point() const { return point_at(rect, at.x, at.y); }
};

std::optional<PaneHere> pane_here(const std::optional<InPane>& theirs, const std::vector<Pane>& panes) {
    if (!theirs) return std::nullopt;
    const auto found = std::ranges::find(panes, theirs->name, &Pane::name);
    if (found == panes.end()) return std::nullopt;
    return PaneHere{found->rect, theirs->at};
}

bool is_beside_a_track(const Place& place) {
    if (!place.is_in_lane() || place.path.empty()) return false;
    return place.path.back().type == ControlType::Tree || place.path.back().type == ControlType::TreeItem;
}

/// At the same bar or, failing a ruler on either side, as far across the lane: the peer sent that as its pane fraction.
double x_in_lane(const Place& place, const Land& land, const PaneHere& pane) {
    const auto lane = lane_beside(pane.rect, land.container);
    auto point = point_at(lane, pane.at.x, 0);
    if (place.bar && land.bars) point.x = land.bars->x_of(*place.bar);
    return clamped(point, lane).x;
}

std::optional<ScreenPoint> landed_point(const Place& place, const Land& land, const std::optional<PaneHere>& pane) {
    if (land.complete) {
        auto point = clamped(point_at(land.rect, place.x, place.y), land.clip);
        if (pane && is_beside_a_track(place)) point.x = x_in_lane(place, land, *pane);
        return point;
    }

    // One step names no more than the pane.
    const auto visible = land.rect.intersection(land.clip);
    if (!pane || !visible || land.matched < 2) return std::nullopt;
    return clamped(pane->point(), *visible);
}

}  // namespace

std::optional<ScreenPoint> Theirs::spot(const Rect& window_rect, Walker* walker, const std::vector<Pane>& panes) const {
    const auto here = pane_here(pane, panes);
    const auto land = place && walker ? land_path(*walker, place->path, window_rect) : std::nullopt;

    auto point = land ? landed_point(*place, *land, here) : std::nullopt;
    if (!point && here) point = here->point();
    if (!point && window) point = point_at(window_rect, window->x, window->y);
    if (!point) return std::nullopt;
    return ScreenPoint{point->x - window_rect.x, point->y - window_rect.y};
}

}  // namespace vendarilo::overlay
