/*
 * Finds what lies under the pointer by walking down the element tree, the smallest candidate
 * first, until a small enough element turns up. On the way it notes one place in the Arrangement's
 * lane, which is the answer only when no element is found. A Search serves one call: its count of
 * visits and its lane place build up over the whole recursion, so a second search needs a new
 * object.
 */
#include "overlay/placing.hpp"

#include <algorithm>

#include "overlay/arrangement.hpp"

namespace vendarilo::overlay {
namespace {

constexpr int most_visits = 40;
constexpr int deepest_row_nesting = 3;

/// Anything less would read as a place in the lane.
constexpr double leftmost_fraction = 0.001;

struct Located {
    Steps path;
    Rect rect;
};

/// One depth-first search for what lies under the pointer.
class Search {
public:
    // The limit is rounded down: a window of 1440 by 900 has an area of 1296000, so an element may
    // cover up to 259200.
    Search(Walker& walker, Point pointer, const Rect& window, Reading reading)
        : walker_(walker), pointer_(pointer), area_limit_(window.area() / 5), reading_(reading) {}

    std::optional<Place> place_in(const AxElement& window) {
        const auto found = search({}, window);
        if (!found) return lane_place_;
        return Place{.path = found->path,
                     .x = std::max(fraction_across(found->rect, pointer_), leftmost_fraction),
                     .y = fraction_down(found->rect, pointer_)};
    }

private:
    // Nothing means either that no element fits or that the visits are used up. Callers tell the
    // two apart with gave_up(), and have to stop in the second case.
    std::optional<Located> search(const Steps& path, const AxElement& element) {
        if (path.size() >= longest_path) return std::nullopt;
        const auto nodes = walker_.looked(path, element, reading_);
        const auto* headers = arrangement_headers(path, *nodes);
        // Headers that are not level with the pointer have no lane beside it, so they must neither
        // filter the candidates nor give a lane place.
        if (headers && !headers->rect.spans_height(pointer_.y)) headers = nullptr;

        for (const auto* const candidate : candidates(*nodes, headers)) {
            ++visits_;
            if (gave_up()) return std::nullopt;
            if (auto found = visit(extended(path, candidate->key), *candidate)) return found;
        }
        // The levels below have already run by now, so the deepest lane on this branch is the one
        // that is kept.
        if (headers && !lane_place_ && !gave_up()) lane_place_ = place_in_lane(path, *nodes, *headers);
        return std::nullopt;
    }

    /// Something inside the node, else one of its rows, else the node itself.
    std::optional<Located> visit(const Steps& path, const Node& node) {
        // When the visits run out, the node itself must not be the answer, since a smaller element
        // inside it may not have been looked at yet.
        if (auto inside = search(path, *node.element); inside || gave_up()) return inside;
        if (node.key.type == ControlType::Tree) {
            auto row = row_at(path, node.element);
            if (row && row->rect.contains(pointer_) && is_small(row->rect)) return row;
        }
        if (!is_small(node.rect)) return std::nullopt;
        return Located{path, node.rect};
    }

    /// The nodes under the pointer, smallest first, else in their order. Those that run down the whole lane say nothing
    /// about the track.
    std::vector<const Node*> candidates(const Nodes& nodes, const Node* headers) const {
        std::vector<const Node*> under;
        for (const auto& node : nodes) {
            const bool spans_lane =
                headers && node.rect.x < headers->rect.x && node.rect.height >= headers->rect.height;
            if (node.rect.contains(pointer_) && !spans_lane) under.push_back(&node);
        }
        // The address settles equal areas, as it follows the nodes' order in the list.
        std::ranges::sort(under, {}, [](const Node* node) { return std::pair(node->rect.area(), node); });
        return under;
    }

    /// The tracks of a group are children of the group's row, and lie below its rectangle.
    std::optional<Located> row_at(Steps path, AxHandle element) {
        // Each round goes one level down. With a group row at y 100 and 20 high, and the pointer
        // at y 150, the row is the last one above but does not reach the pointer, so the next
        // round looks among its children.
        for (int nesting = 0; nesting < deepest_row_nesting; ++nesting) {
            const auto nodes = walker_.looked(path, *element, reading_);
            const auto* const row = last_row_above(*nodes);
            // A deeper path would reach nobody: the others take none that long.
            if (!row || path.size() >= longest_path) break;
            path.push_back(row->key);
            if (row->rect.spans_height(pointer_.y)) return Located{path, row->rect};
            element = row->element;
        }
        return std::nullopt;
    }

    const Node* last_row_above(const Nodes& nodes) const {
        const Node* row = nullptr;
        for (const auto& node : nodes) {
            // Rows that start below the pointer are passed over. Among the rest the lowest start
            // wins, and the later node when two are level.
            if (!is_row(node.key.type) || node.rect.height < 1 || node.rect.y > pointer_.y) continue;
            if (!row || node.rect.y >= row->rect.y) row = &node;
        }
        return row;
    }

    std::optional<Place> place_in_lane(const Steps& path, const Nodes& nodes, const Node& headers) {
        const auto arrangement = walker_.place_of(path);
        if (!arrangement) return std::nullopt;
        const auto lane = lane_beside(*arrangement, headers.rect);
        if (!lane.contains(pointer_)) return std::nullopt;

        const auto headers_path = extended(path, headers.key);
        // With no track row at this height, the headers element stands in for it, so the place
        // still has a path and a height.
        const auto row = row_at(headers_path, headers.element).value_or(Located{headers_path, headers.rect});
        const auto ruler = measure_bars(nodes, lane, headers.rect);
        return Place{.lane_fraction = fraction_across(lane, pointer_),
                     .bar = ruler ? std::optional(ruler->bar_at(pointer_.x)) : std::nullopt,
                     .path = row.path,
                     .x = 0,
                     .y = fraction_down(row.rect, pointer_)};
    }

    bool is_small(const Rect& rect) const { return rect.area() <= area_limit_; }
    // The 40th candidate is still visited; the 41st is counted and ends the search.
    bool gave_up() const { return visits_ > most_visits; }

    Walker& walker_;
    Point pointer_;
    std::uint64_t area_limit_;
    Reading reading_;
    int visits_ = 0;

    /// The first one met. It serves only when no element does.
    std::optional<Place> lane_place_;
};

}  // namespace

std::optional<Place> place_at(Walker& walker, Point pointer, const Rect& window, Reading reading) {
    if (!walker.window()) return std::nullopt;
    return Search(walker, pointer, window, reading).place_in(*walker.window());
}

}  // namespace vendarilo::overlay
