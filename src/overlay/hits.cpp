#include "overlay/hits.hpp"

namespace vendarilo::overlay::select {

Hit child(const Steps& parent, const tree::Node& item, const Rect& clip) {
    return {extended(parent, item.key), item.name, item.rect, clip, item.rect.intersection(clip).value_or(Rect{})};
}

std::vector<Hit> under(const tree::Panes& panes, const Steps& parent, const Rect& clip) {
    std::vector<Hit> hits;
    const auto items = panes.items(parent);
    for (const auto& item : *items) {
        if (item.rect.shows_in(clip)) hits.push_back(child(parent, item, clip));
    }
    return hits;
}

Test named(ControlType type, std::string name) {
    auto with_state = name + std::string(tree::state_separator);
    return [type, name = std::move(name), with_state = std::move(with_state)](const Hit& hit) {
        if (hit.type() != type) return Match::None;
        if (hit.name == name) return Match::Exact;
        return hit.name.starts_with(with_state) ? Match::Loose : Match::None;
    };
}

Test control(std::string name) {
    return [name = std::move(name)](const Hit& hit) {
        if (hit.name != name || hit.type() == ControlType::Text || hit.type() == ControlType::Group) return Match::None;
        return hit.type() == ControlType::Slider ? Match::Exact : Match::Loose;
    };
}

std::optional<Hit> one(const tree::Panes& panes, const Hit& start, int depth, const Test& test) {
    std::vector<Hit> exact;
    std::vector<Hit> loose;
    std::vector<Steps> frontier{start.path};
    for (int level = 0; level < depth; ++level) {
        for (const auto& parent : std::exchange(frontier, {})) {
            for (const auto& hit : under(panes, parent, start.visible)) {
                const auto match = test(hit);
                if (match != Match::None) (match == Match::Exact ? exact : loose).push_back(hit);
                frontier.push_back(hit.path);
            }
        }
    }

    const auto& best = exact.empty() ? loose : exact;
    if (best.size() != 1) return std::nullopt;
    return best.front();
}

}  // namespace vendarilo::overlay::select
