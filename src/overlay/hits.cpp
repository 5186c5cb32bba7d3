/*
 * Searches the visible part of Live's panes level by level and answers only when the match is
 * unambiguous. one_hit starts from one element and widens through hits_under, putting every child
 * that shows to a test made by named_hit or control_hit. Exact and loose matches are gathered
 * apart and weighed once the whole depth has been seen.
 */
#include "overlay/hits.hpp"

namespace vendarilo::overlay {

Hit child_hit(const Steps& parent, const Node& item, const Rect& clip) {
    return {extended(parent, item.key), item.name, item.rect, clip, item.rect.intersection(clip).value_or(Rect{})};
}

std::vector<Hit> hits_under(const Panes& panes, const Steps& parent, const Rect& clip) {
    std::vector<Hit> hits;
    const auto items = panes.items(parent);
    for (const auto& item : *items) {
        if (item.rect.shows_in(clip)) hits.push_back(child_hit(parent, item, clip));
    }
    return hits;
}

HitTest named_hit(ControlType type, std::string name) {
    // Made before the capture below moves the name away.
    auto with_state = name + std::string(state_separator);
    return [type, name = std::move(name), with_state = std::move(with_state)](const Hit& hit) {
        if (hit.type() != type) return HitMatch::None;
        if (hit.name == name) return HitMatch::Exact;
        return hit.name.starts_with(with_state) ? HitMatch::Loose : HitMatch::None;
    };
}

HitTest control_hit(std::string name) {
    return [name = std::move(name)](const Hit& hit) {
        if (hit.name != name || hit.type() == ControlType::Text || hit.type() == ControlType::Group)
            return HitMatch::None;
        return hit.type() == ControlType::Slider ? HitMatch::Exact : HitMatch::Loose;
    };
}

std::optional<Hit> one_hit(const Panes& panes, const Hit& start, int depth, const HitTest& test) {
    std::vector<Hit> exact;
    std::vector<Hit> loose;
    std::vector<Steps> frontier{start.path};
    for (int level = 0; level < depth; ++level) {
        for (const auto& parent : std::exchange(frontier, {})) {
            // The clip stays the start's visible part at every level; a parent's own edges do not
            // narrow it.
            for (const auto& hit : hits_under(panes, parent, start.visible)) {
                const auto match = test(hit);
                if (match != HitMatch::None) (match == HitMatch::Exact ? exact : loose).push_back(hit);
                frontier.push_back(hit.path);
            }
        }
    }

    // One exact match beats any number of loose ones, but two exact ones give nothing.
    const auto& best = exact.empty() ? loose : exact;
    if (best.size() != 1) return std::nullopt;
    return best.front();
}

}  // namespace vendarilo::overlay
