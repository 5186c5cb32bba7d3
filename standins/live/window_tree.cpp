/*
 * Builds the tree of interface elements for a Live window from a layout, keeping nothing between
 * calls. `window_tree` divides the frame into control bar, browser, main view and device detail,
 * and a builder for each pane places its children within its share. All frames use the same
 * coordinates as the window's own, not ones relative to the parent. Groups and rows carry their
 * names as titles, and static texts carry theirs as values.
 */
#include "standins/live/window_tree.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace vendarilo::standin {
namespace {

using Elements = std::vector<UiElement>;

constexpr double title_bar_height = 28;
constexpr double control_bar_height = 32;
constexpr double row_height = 20;

/// Live names its controls by their descriptions.
UiElement control(std::string role, std::string name, const Frame& frame) {
    return {.role = std::move(role), .frame = frame, .description = std::move(name)};
}

UiElement label(std::string text, const Frame& frame) {
    return {.role = "AXStaticText", .frame = frame, .value = std::move(text)};
}

UiElement group(std::string name, const Frame& frame, Elements children = {}) {
    return {"AXGroup", std::move(name), frame, std::move(children)};
}

UiElement row(std::string name, const Frame& frame) {
    return {.role = "AXRow", .title = std::move(name), .frame = frame, .subrole = "AXOutlineRow"};
}

// Each round wraps everything so far in one more unnamed group with the same frame. A count of 2
// puts the content two groups deep, and 0 returns it unwrapped.
Elements in_containers(int count, const Frame& frame, Elements content) {
    for (int added = 0; added < count; ++added) content = {group("", frame, std::move(content))};
    return content;
}

// Cuts at the first comma and space, so `Bass, Selected` gives `Bass`. Without one, `find` returns
// `npos` and the whole text stays.
std::string without_state(const std::string& track) { return track.substr(0, track.find(", ")); }

/// Labelled sliders, one below the other, that share the frame.
Elements sliders(const Frame& frame, const std::vector<std::string>& names) {
    auto [x, y, width, height] = frame;
    // A height of 120 with three names gives steps of 40, in which each slider is 36 high with a
    // margin of 2 above and below. In a width of 96 the label takes 32 from x + 4, and the slider
    // 44 from x + 48.
    const auto step = std::floor(height / static_cast<double>(names.size()));
    Elements elements;
    for (const auto& name : names) {
        elements.push_back(label(name, {x + 4, y + 2, std::floor(width / 3), step - 4}));
        elements.push_back(
            control("AXSlider", name, {x + std::floor(width / 2), y + 2, std::floor(width / 2) - 4, step - 4}));
        y += step;
    }
    return elements;
}

UiElement mixer_strip(const std::string& track, const Frame& frame) {
    return group(without_state(track), frame, sliders(frame, {"A-Reverb", "Track Pan", "Track Volume"}));
}

UiElement control_bar(const Frame& frame) {
    const auto [x, y, width, height] = frame;
    // Play and Stop keep to the middle at any width: in a bar 1200 wide from 0, Play begins at 570
    // and Stop at 600.
    const auto middle = x + std::floor(width / 2);
    return group("Control", frame,
                 {control("AXSlider", "Tempo", {x + 60, y + 6, 56, 20}),
                  control("AXCheckBox", "Metronome", {x + 130, y + 6, 36, 20}),
                  control("AXButton", "Play", {middle - 30, y + 6, 20, 20}),
                  control("AXButton", "Stop", {middle, y + 6, 20, 20})});
}

UiElement browser(const Frame& frame) {
    auto [x, y, width, height] = frame;
    UiElement sidebar{"AXOutline", "Sidebar", frame};
    for (const auto* const place : {"Sounds", "Instruments", "Audio Effects", "Samples"}) {
        sidebar.children.push_back(row(place, {x, y, width, row_height}));
        y += row_height;
    }
    return group("Browser", frame, {sidebar});
}

/// Tracks are columns. Their clip slots belong to the track headers, and lie between those and the mixer.
UiElement session(const Frame& frame, const WindowLayout& layout) {
    constexpr double track_width = 96;
    constexpr double mixer_height = 120;
    constexpr int scenes = 4;
    const auto [left, top, width, height] = frame;
    const auto mixer_top = top + height - mixer_height;

    UiElement headers{"AXOutline", "Track Headers", {left, top, width - track_width, row_height}};
    auto pane = group("Session", frame);
    auto x = left;
    for (const auto& track : layout.tracks) {
        headers.children.push_back(row(track, {x, top, track_width, row_height}));
        for (int scene = 1; scene <= scenes; ++scene) {
            const auto name = fmt::format("Loop {}, in track {}, scene {}{}", scene, without_state(track), scene,
                                          scene == 1 ? " Intro" : "");
            // Only the slots scroll; the track's own row and the mixer stay. With a scroll of 30,
            // the slot of scene 1 lies 10 above the top of the pane, as frames are not clipped.
            headers.children.push_back(
                group(name, {x, top + scene * row_height - layout.scroll, track_width, row_height}));
        }
        pane.children.push_back(mixer_strip(track, {x, mixer_top, track_width, mixer_height}));
        x += track_width;
    }

    // Pinned to the right edge however many tracks there are. In a width of 960 it begins at 864,
    // just after the ninth track, and a tenth would share its place.
    const Frame main{left + width - track_width, mixer_top, track_width, mixer_height};
    pane.children.push_back(group("Main", main, sliders(main, {"Preview/Cue Volume", "Track Volume"})));
    pane.children.push_back(std::move(headers));
    return pane;
}

/// One for every fourth bar, running down the whole lane. That of a bar which begins out of sight sticks to the edge.
Elements bar_labels(const Frame& lane, const WindowLayout& layout) {
    const auto [left, top, width, height] = lane;
    // At least 1, so that a label has some width even when bars have none.
    const auto spacing = std::max(4 * layout.bar_width, 1.0);
    Elements labels;
    // Starts at the labelled bar at or before the first visible one: from bar 6, floor(5 / 4) * 4
    // + 1 is 5, then 9, 13 and so on. The limit of 200 ends the loop when `bar_width` is 0 and x
    // never reaches the right edge.
    for (auto bar = std::floor((layout.first_bar - 1) / 4) * 4 + 1; labels.size() < 200; bar += 4) {
        const auto x = left + (bar - layout.first_bar) * layout.bar_width;
        if (x >= left + width) break;
        // A label held at the edge keeps its full width. With bars 10 wide and bar 6 first, label
        // 5 covers 0 to 40 of the lane and label 9 begins at 30, so they overlap.
        labels.push_back(group(fmt::format("{}, Bar", bar), {std::max(x, left), top, spacing, height}));
    }
    return labels;
}

/// Tracks are rows: the lane, then the headers, then the mixer.
UiElement arrangement(const Frame& frame, const WindowLayout& layout) {
    constexpr double track_height = 60;
    constexpr double header_width = 120;
    constexpr double mixer_width = 100;
    const auto [left, top, width, height] = frame;
    // The lane gets what the fixed columns leave: of a width of 1000 it takes 780, then headers
    // 120 and mixer 100.
    const auto lane_width = width - header_width - mixer_width;
    const auto x = left + lane_width;

    auto pane = group("Arrangement", frame);
    // Assigns the children outright, so it has to come before the mixer strips are added.
    if (layout.has_bar_labels) pane.children = bar_labels({left, top, lane_width, height}, layout);

    UiElement headers{"AXOutline", "Track Headers", {x, top + row_height, header_width, height - row_height}};
    // Header rows and mixer strips scroll together here, while the outline around the headers
    // stays in place.
    auto y = top + row_height - layout.scroll;
    for (const auto& track : layout.tracks) {
        headers.children.push_back(row(track, {x, y, header_width, track_height}));
        pane.children.push_back(mixer_strip(track, {x + header_width, y, mixer_width, track_height}));
        y += track_height;
    }
    pane.children.push_back(std::move(headers));
    return pane;
}

UiElement device_detail(const Frame& frame, const WindowLayout& layout) {
    const auto [x, y, width, height] = frame;
    // Begins 28 down, which leaves room above the sliders for the device's switch, and ends 8
    // above the bottom of the pane.
    const Frame body{x + 8, y + 28, std::floor(width / 4), height - 36};
    auto device = group("Reverb, On", {x + 8, y + 8, body[2], height - 16}, sliders(body, {"Decay Time", "Dry/Wet"}));
    device.children.push_back(control("AXCheckBox", "Device On", {x + 12, y + 12, 12, 12}));
    return group("Device Detail", frame, in_containers(layout.device_containers, frame, {device}));
}

}  // namespace

UiElement window_tree(const WindowLayout& layout) {
    const auto [x, y, width, height] = layout.frame;
    const auto browser_width = std::floor(width / 6);
    const auto detail_height = std::floor(height / 4);
    const auto views_top = y + title_bar_height + control_bar_height;
    // What remains between the bars and the device detail. A window 800 high at y = 0 has 60 of
    // bars and 200 of detail, which leaves 540.
    const auto views_height = y + height - detail_height - views_top;
    const Frame view{x + browser_width, views_top, width - browser_width, views_height};

    // Any view other than `arranger` shows the session.
    Elements panes{control_bar({x, y + title_bar_height, width, control_bar_height}),
                   browser({x, views_top, browser_width, views_height}),
                   layout.view == "arranger" ? arrangement(view, layout) : session(view, layout),
                   device_detail({x, views_top + views_height, width, detail_height}, layout)};

    const Frame content{x, y + title_bar_height, width, height - title_bar_height};
    UiElement window{"AXWindow", "Song", layout.frame,
                     in_containers(layout.pane_containers, content, std::move(panes))};
    // Added after the wrapping, so the button stays a direct child of the window at any number of
    // containers. It lies in the title bar, which the content frame leaves out.
    window.children.push_back(control("AXButton", "close button", {x + 8, y + 7, 14, 14}));
    return window;
}

}  // namespace vendarilo::standin
