#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "overlay/panes.hpp"

// Searching what is visible of Live's panes by name.
namespace vendarilo::overlay {

/// An element of which at least 60 % is visible.
struct Hit {
    /// From the pane container.
    Steps path;

    /// The full name.
    std::string name;
    Rect rect;

    /// The area it was looked for in, and its own part of that.
    Rect clip;
    Rect visible;

    ControlType type() const { return path.back().type; }
    bool is(ControlType wanted_type, std::string_view wanted_name) const {
        return type() == wanted_type && name == wanted_name;
    }
};

Hit child_hit(const Steps& parent, const Node& item, const Rect& clip);

/// The children of the element at `parent` that show inside the clip.
std::vector<Hit> hits_under(const Panes& panes, const Steps& parent, const Rect& clip);

enum class HitMatch { None, Loose, Exact };
using HitTest = std::function<HitMatch(const Hit&)>;

/// An element of that type and name; loosely, with a state after the name.
HitTest named_hit(ControlType type, std::string name);

/// A slider of that name; loosely, anything else that is neither a label nor a group.
HitTest control_hit(std::string name);

/// The one best match up to `depth` levels below the start, within what is visible of that. Nothing when two are
/// equally good: no outline is better than a wrong one.
std::optional<Hit> one_hit(const Panes& panes, const Hit& start, int depth, const HitTest& test);

}  // namespace vendarilo::overlay
