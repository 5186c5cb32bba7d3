/*
 * Gives children keys that can be exchanged with other computers and finds the node that such a
 * key means here. named_nodes builds each key from type, short name and a running index. pick_node
 * shortens the incoming name the same way and goes from the strictest comparison to the loosest,
 * stopping at the first that succeeds.
 */
#include "overlay/nodes.hpp"

#include <algorithm>
#include <map>
#include <utility>

namespace vendarilo::overlay {
namespace {

/// macOS calls the Session's track headers outline rows, where peers exchange them as data items.
bool holds_session_tracks(const Steps& parent) {
    if (parent.empty() || parent.back().type != ControlType::Tree || parent.back().name != track_headers_name) {
        return false;
    }
    const auto& pane = std::ranges::find_if(parent, [](const Step& step) { return !step.name.empty(); })->name;
    return pane != "Browser" && pane != arrangement_name;
}

std::optional<std::size_t> with_key(const Nodes& nodes, const Step& key) {
    const auto found = std::ranges::find(nodes, key, &Node::key);
    if (found == nodes.end()) return std::nullopt;
    return found - nodes.begin();
}

std::optional<std::size_t> with_name_and_rank(const Nodes& nodes, const Step& key) {
    std::uint32_t rank = 0;
    for (std::size_t position = 0; position < nodes.size(); ++position) {
        // The rank advances on equal names alone: for Bass, Drums, Bass and index 1 the answer is
        // position 2.
        if (nodes[position].key.name == key.name && rank++ == key.index) return position;
    }
    return std::nullopt;
}

std::optional<std::size_t> only_with_bare_name(const Nodes& nodes, const std::string& wanted) {
    if (wanted.empty()) return std::nullopt;
    std::optional<std::size_t> found;
    for (std::size_t position = 0; position < nodes.size(); ++position) {
        if (bare_name(nodes[position].key.name) != wanted) continue;
        if (found) return std::nullopt;
        found = position;
    }
    return found;
}

}  // namespace

Nodes named_nodes(const Steps& parent, std::vector<RawNode> children) {
    const bool are_session_tracks = holds_session_tracks(parent);
    std::map<std::pair<ControlType, std::string>, std::uint32_t> alike;

    Nodes nodes;
    nodes.reserve(children.size());
    for (auto& child : children) {
        // Settled before the name is shortened and the index counted, as both go by the type.
        const auto type =
            are_session_tracks && child.type == ControlType::TreeItem ? ControlType::DataItem : child.type;
        auto name = short_name(type, child.name);
        // Counts from 0 for each pair of type and short name, so of two like children the second
        // gets 1.
        const auto index = alike[{type, name}]++;
        nodes.push_back({{type, std::move(name), index}, std::move(child.name), std::move(child.element), child.rect});
    }
    return nodes;
}

std::optional<std::size_t> pick_node(const Nodes& nodes, const Step& step) {
    const Step key{step.type, short_name(step.type, step.name), step.index};
    if (const auto exact = with_key(nodes, key)) return exact;
    // Comparing empty names would let an unnamed step match unnamed nodes of other types.
    if (key.name.empty()) return std::nullopt;
    if (const auto ranked = with_name_and_rank(nodes, key)) return ranked;
    return only_with_bare_name(nodes, bare_name(key.name));
}

}  // namespace vendarilo::overlay
