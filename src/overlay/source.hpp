#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/desktop.hpp"
#include "overlay/rect.hpp"
#include "overlay/steps.hpp"

namespace vendarilo::overlay::tree {

/// A child as it was read.
struct Raw {
    std::string name;
    AxHandle element;
    Rect rect;
    ControlType type = ControlType::Custom;
};

/// Where elements are read from. Each call may wait for Live.
class Source {
public:
    virtual ~Source() = default;

    /// The children in the platform's order, without those that cannot be read. One without a frame has all zeros.
    virtual std::vector<Raw> read(const AxElement& element) const = 0;

    /// The element's frame as it is now.
    virtual std::optional<Rect> rect(const AxElement& element) const = 0;
};

}  // namespace vendarilo::overlay::tree
