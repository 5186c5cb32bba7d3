/*
 * Finds, when a Panes is built, the steps from the window to the element that holds the panes, and
 * puts them before each path it is given. Callers thus work with relative paths while the walker
 * gets whole ones.
 */
#include "overlay/panes.hpp"

#include <algorithm>

namespace vendarilo::overlay {
namespace {

bool is_named_group(const Node& node) { return node.key.type == ControlType::Group && !node.key.name.empty(); }

// The first unnamed container with a named group among its children wins. Empty steps mean the
// window itself.
Steps pane_container(Walker& walker) {
    if (!walker.window()) return {};
    const auto nodes = walker.children({}, *walker.window());
    for (const auto& node : *nodes) {
        if (!node.key.is_unnamed_container()) continue;
        if (std::ranges::any_of(*walker.children({node.key}, *node.element), is_named_group)) return {node.key};
    }
    return {};
}

}  // namespace

Panes::Panes(Walker& walker) : walker_(walker), base_(pane_container(walker)) {}

Steps Panes::full(const Steps& path) const {
    auto whole = base_;
    whole.insert(whole.end(), path.begin(), path.end());
    return whole;
}

Walker::Children Panes::items(const Steps& path) const {
    const auto whole = full(path);
    const auto element = walker_.element(whole);
    // An element not found gives an empty list rather than null, which lets panes() dereference
    // the result unchecked.
    return element ? walker_.children(whole, *element) : std::make_shared<const Nodes>();
}

std::optional<Rect> Panes::rect_now(const Steps& path) const {
    const auto element = walker_.element(full(path));
    return element ? walker_.source().rect(*element) : std::nullopt;
}

std::vector<Pane> Panes::panes() const {
    std::vector<Pane> panes;
    const auto nodes = items({});
    for (const auto& node : *nodes) {
        if (node.key.type == ControlType::Group) panes.push_back({node.name, node.rect});
    }
    return panes;
}

}  // namespace vendarilo::overlay
