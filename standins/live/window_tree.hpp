#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/json_fields.hpp"

// The stand-in Live's main window as Accessibility shows it.
namespace vendarilo::standin {

/// x, y, width and height, in points on the screen.
using Frame = std::array<double, 4>;

struct UiElement {
    std::string role;
    std::string title;
    Frame frame{};
    std::vector<UiElement> children;
    std::string subrole;
    std::string description;
    std::string value;
};

/// All in which one person's window may differ from another's.
struct WindowLayout {
    Frame frame{40, 30, 1200, 740};

    /// "session" or "arranger".
    std::string view = "session";

    /// As their rows are named, which may be with a state: "Bass, Armed". Each has a clip "Loop N" in scene N.
    std::vector<std::string> tracks{"Drums", "Bass", "Keys"};

    /// How far the tracks and scenes are scrolled, in points.
    double scroll = 0;

    /// The Arrangement's zoom, and the bar at its left edge.
    double bar_width = 40;
    double first_bar = 1;
    bool has_bar_labels = true;

    /// How many unnamed groups lie around all the panes, and around the device.
    int pane_containers = 1;
    int device_containers = 0;

    static auto json_fields() {
        return fields(
            field("frame", &WindowLayout::frame).or_default(), field("view", &WindowLayout::view).or_default(),
            field("tracks", &WindowLayout::tracks).or_default(), field("scroll", &WindowLayout::scroll).or_default(),
            field("bar_width", &WindowLayout::bar_width).or_default(),
            field("first_bar", &WindowLayout::first_bar).or_default(),
            field("has_bar_labels", &WindowLayout::has_bar_labels).or_default(),
            field("pane_containers", &WindowLayout::pane_containers).or_default(),
            field("device_containers", &WindowLayout::device_containers).or_default());
    }
};

/// The window with its panes "Control", "Browser", "Session" or "Arrangement", and "Device Detail". What is scrolled
/// out of sight is there too.
UiElement window_tree(const WindowLayout& layout);

}  // namespace vendarilo::standin
