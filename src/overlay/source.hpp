#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/desktop.hpp"
#include "overlay/rect.hpp"
#include "overlay/steps.hpp"

namespace vendarilo::overlay {

/// A child as it was read.
struct RawNode {
    std::string name;
    AxHandle element;
    Rect rect;
    ControlType type = ControlType::Custom;
};

/// Where elements are read from. Each call may wait for Live.
class TreeSource {
public:
    virtual ~TreeSource() = default;

    /// The children in the platform's order, without those that cannot be read. One without a frame has all zeros.
    virtual std::vector<RawNode> read(const AxElement& element) const = 0;

    /// The element's frame as it is now.
    virtual std::optional<Rect> rect(const AxElement& element) const = 0;
};

}  // namespace vendarilo::overlay
