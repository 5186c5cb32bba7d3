/*
 * Finds the track headers, derives the lane beside them, and measures the bar ruler from labels
 * inside that lane. The three steps build on one another: the headers' rectangle gives the lane,
 * and both decide which nodes count as bar labels.
 */
#include "overlay/arrangement.hpp"

#include <algorithm>

#include "base/text.hpp"

namespace vendarilo::overlay {
namespace {

/// The label of a bar that begins left of the lane sticks to the lane's edge, and so does not show where it begins.
constexpr std::int64_t sticky_margin = 10;

struct BarLabel {
    std::uint32_t number = 0;
    double x = 0;
};

std::optional<BarLabel> as_bar_label(const Node& node, const Rect& lane, const Rect& headers) {
    if (node.key.type != ControlType::Group || node.rect.height < headers.height) return std::nullopt;
    // With a lane from 200, a label at 210 is still taken for a stuck one; 211 is the first that
    // counts.
    if (node.rect.x <= lane.x + sticky_margin || node.rect.x >= lane.right()) return std::nullopt;

    const auto end = node.name.find(state_separator);
    if (end == std::string::npos) return std::nullopt;
    auto digits = std::string_view(node.name).substr(0, end);
    // The sign is dropped before parsing, so "+5" and "5" both give 5.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    const auto number = parse_integer<std::uint32_t>(digits);
    if (!number) return std::nullopt;
    return BarLabel{*number, static_cast<double>(node.rect.x)};
}

}  // namespace

const Node* arrangement_headers(const Steps& parent, const Nodes& children) {
    if (parent.empty() || parent.back().name != arrangement_name) return nullptr;
    const auto found = std::ranges::find_if(children, [](const Node& node) {
        return node.key.type == ControlType::Tree && node.name == track_headers_name && !node.rect.empty();
    });
    // Points into `children`, so it is valid only as long as that list stays unchanged.
    return found == children.end() ? nullptr : &*found;
}

Rect lane_beside(const Rect& arrangement, const Rect& headers) {
    // For an Arrangement from 0 to 1000 with headers from 800 to 1000, the left space is 800 and
    // the right 0, so the lane runs from 0 to 800. Equal spaces give the left side; with no space
    // on either, the whole Arrangement is returned.
    const auto left_space = std::max(static_cast<double>(headers.x) - arrangement.x, 0.0);
    const auto right_space = static_cast<double>(arrangement.right() - headers.right());

    auto lane = arrangement;
    if (right_space > left_space) {
        lane.x = rounded(static_cast<double>(headers.right()));
        lane.width = rounded(right_space);
    } else if (left_space > 0) {
        lane.width = rounded(left_space);
    }
    return lane;
}

std::optional<Ruler> measure_bars(const Nodes& nodes, const Rect& lane, const Rect& headers) {
    std::vector<BarLabel> labels;
    for (const auto& node : nodes) {
        if (const auto label = as_bar_label(node, lane, headers)) labels.push_back(*label);
    }
    if (labels.empty()) return std::nullopt;

    const auto [first, last] = std::ranges::minmax(labels, {}, &BarLabel::number);
    // Rules out a division by zero, and labels whose positions do not grow with their numbers.
    if (first.number == last.number || last.x <= first.x) return std::nullopt;
    const auto bar_width = (last.x - first.x) / (last.number - first.number);
    // Bar 5 at 300 and bar 9 at 700 give a width of 400 / 4 = 100, and bar 1 at 300 - 4 * 100 =
    // -100, which may lie outside the lane.
    return Ruler{first.x - (first.number - 1.0) * bar_width, bar_width};
}

}  // namespace vendarilo::overlay
