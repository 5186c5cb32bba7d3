/*
 * Walks the tree from the window down and caches each level under its path. children reads a level
 * again once its lifetime is over; cached and place_of never read, so their answers may be old or
 * empty.
 */
#include "overlay/walker.hpp"

#include <algorithm>

namespace vendarilo::overlay {

void Walker::reset(AxHandle window) {
    window_ = std::move(window);
    levels_.clear();
}

void Walker::forget_levels_older_than(Duration age) {
    // An age of zero forgets every level, as the comparison includes equality.
    std::erase_if(levels_, [&, now = clock_.now()](const auto& entry) { return now - entry.second.read_at >= age; });
}

Walker::Children Walker::children(const Steps& path, const AxElement& element) {
    const auto started = clock_.now();
    const auto known = levels_.find(path);
    if (known != levels_.end() && started - known->second.read_at < known->second.lifetime) return known->second.nodes;

    auto nodes = std::make_shared<const Nodes>(named_nodes(path, source_.read(element)));
    const auto finished = clock_.now();
    // Lifetime counts from the end of the reading: 5 ms of reading is kept for 300 ms, 50 ms for 1
    // s and 200 ms for 3 s.
    levels_[path] = {nodes, finished, std::clamp<Duration>(20 * (finished - started), 300ms, 3s)};
    return nodes;
}

Walker::Children Walker::looked(const Steps& path, const AxElement& element, Reading reading) {
    return reading == Reading::Fresh ? children(path, element) : cached(path);
}

Walker::Children Walker::cached(const Steps& path) const {
    const auto known = levels_.find(path);
    return known == levels_.end() ? std::make_shared<const Nodes>() : known->second.nodes;
}

AxHandle Walker::element(const Steps& path) {
    auto current = window_;
    Steps walked;
    for (const auto& step : path) {
        if (!current) break;
        const auto nodes = children(walked, *current);
        const auto found = std::ranges::find(*nodes, step, &Node::key);
        // A step that is not found leaves null, which ends the walk at the next step or is the
        // result.
        current = found == nodes->end() ? nullptr : found->element;
        walked.push_back(step);
    }
    return current;
}

std::optional<Rect> Walker::place_of(const Steps& path) const {
    // The window itself has no siblings to be found among, and path.end() - 1 needs a step.
    if (path.empty()) return std::nullopt;
    const auto siblings = cached({path.begin(), path.end() - 1});
    const auto found = std::ranges::find(*siblings, path.back(), &Node::key);
    if (found == siblings->end()) return std::nullopt;
    return found->rect;
}

}  // namespace vendarilo::overlay
