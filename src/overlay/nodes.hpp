#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "overlay/source.hpp"

namespace vendarilo::overlay {

/// A child with the step that leads to it.
struct Node {
    Step key;

    /// The full name.
    std::string name;
    AxHandle element;
    Rect rect;
};

using Nodes = std::vector<Node>;

/// Gives each child of the element at `parent` its key.
Nodes named_nodes(const Steps& parent, std::vector<RawNode> children);

/// The position of the node that a step from another computer means: the one with that key; else the one with that
/// name and rank, of any type; else the only one with that bare name.
std::optional<std::size_t> pick_node(const Nodes& nodes, const Step& step);

}  // namespace vendarilo::overlay
