/*
 * Walks a peer's path down this user's tree and reports how far it leads. land_path matches step
 * after step against the children of the element reached, while enter narrows the clip; unnamed
 * containers that one tree lacks are skipped or passed through. find_rect accepts the result only
 * when the path was used up and some of the element shows.
 */
#include "overlay/landing.hpp"

#include <algorithm>

namespace vendarilo::overlay {
namespace {

constexpr int most_misses = 2;
constexpr std::size_t most_boxes = 4;

/// The unnamed container in which a step that matches none of `nodes` may yet be found; null when there is none.
const Node* box_for(Walker& walker, const Steps& walked, const Nodes& nodes, const Step& step) {
    std::vector<const Node*> boxes;
    for (const auto& node : nodes) {
        if (node.key.is_unnamed_container() && boxes.size() < most_boxes) boxes.push_back(&node);
    }
    // A lone box is entered untested, since the step is tried among its children next. Several are
    // probed one level down.
    if (boxes.size() == 1) return boxes.front();

    for (const auto* const box : boxes) {
        if (pick_node(*walker.children(extended(walked, box->key), *box->element), step)) return box;
    }
    return nullptr;
}

void enter(Land& land, const Node& node) {
    // The element being left narrows the clip, not the one entered. If it lies wholly outside the
    // clip, the clip stays as it was.
    if (land.path.empty() || !is_row(land.path.back().type)) {
        land.clip = land.clip.intersection(land.rect).value_or(land.clip);
        land.container = land.rect;
    }
    land.path.push_back(node.key);
    land.rect = node.rect;
}

std::optional<Ruler> ruler_along(const Walker& walker, const Steps& walked) {
    const auto first_tree = std::ranges::find(walked, ControlType::Tree, &Step::type);
    if (first_tree == walked.end()) return std::nullopt;

    const Steps parent(walked.begin(), first_tree);
    const auto arrangement = walker.place_of(parent);
    const auto nodes = walker.cached(parent);
    const auto* const headers = arrangement_headers(parent, *nodes);
    if (!arrangement || !headers) return std::nullopt;
    return measure_bars(*nodes, lane_beside(*arrangement, headers->rect), headers->rect);
}

}  // namespace

std::optional<Land> land_path(Walker& walker, const Steps& path, const Rect& window) {
    Land land{.rect = window, .clip = window, .container = window};
    auto element = walker.window();
    auto step = path.begin();
    int misses = 0;

    while (element && step != path.end()) {
        const auto nodes = walker.children(land.path, *element);
        const auto match = pick_node(*nodes, *step);
        if (!match && ++misses > most_misses) break;
        // The peer has a container that this tree lacks, so the walk stays on the same element and
        // tries the next step. For a path A, unnamed, B where B lies directly in A, that costs one
        // miss and ends with two matches.
        if (!match && step->is_unnamed_container()) {
            ++step;
            continue;
        }

        const auto* const next = match ? &(*nodes)[*match] : box_for(walker, land.path, *nodes, *step);
        if (!next || next->rect.empty()) break;
        enter(land, *next);
        element = next->element;
        // After a box has been entered, the step stays pending for the box's children.
        if (match) {
            ++step;
            ++land.matched;
        }
    }

    if (land.matched == 0) return std::nullopt;
    land.complete = step == path.end();
    land.bars = ruler_along(walker, land.path);
    return land;
}

std::optional<Rect> find_rect(Walker& walker, const Steps& path, const Rect& window) {
    const auto landed = land_path(walker, path, window);
    if (!landed || !landed->complete || !landed->rect.intersection(landed->clip)) return std::nullopt;
    return landed->rect;
}

}  // namespace vendarilo::overlay
