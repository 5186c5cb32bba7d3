/*
 * Shows a drawn Live window on a person's display, so that pointers can be compared with the
 * places of its controls. The same element tree serves twice: laid out at 0,0 it becomes the
 * picture, and laid out at the window's actual place it goes into `window_`. `point_at` and
 * `await_pointer` both take their coordinates from there through `frame_of`, so the window has to
 * stay where it was when the constructor measured it.
 */
#include "tests/tour/live_window.hpp"

#include <algorithm>

namespace vendarilo::test {
namespace {

using standin::UiElement;

constexpr auto title = "Stand-in Live";

/// It belongs to Live's frame, and is the window manager's to draw.
constexpr double title_bar = 28;

// The frame grows upwards only: a window at y 24 that is 820 high gets a frame from y -4 that is
// 848 high, and both end at 844.
standin::WindowLayout layout_within(const WindowBounds& bounds) {
    return {.frame = {1.0 * bounds.x, bounds.y - title_bar, 1.0 * bounds.width, bounds.height + title_bar},
            .tracks = {"Bass", "Drums", "Keys", "Vox"}};
}

std::string box(std::string_view colour, const standin::Frame& frame) {
    const auto [x, y, width, height] = frame;
    return fmt::format("stroke '#1f2023' fill '{}' rectangle {},{} {},{} ", colour, x, y, x + width, y + height);
}

/// Instructions for ImageMagick: boxes, bars for the sliders, and the names that are short enough.
std::string sketch(const UiElement& element) {
    const auto [x, y, width, height] = element.frame;
    std::string drawing;
    if (element.role == "AXSlider") {
        drawing = box("#8b93a1", {x, y + height / 2, width, 6});
    } else if (element.role != "AXStaticText") {
        drawing = box(element.role == "AXGroup" ? "#34363b" : "#4a4e57", element.frame);
    }

    const auto name = std::string(split(element.title + element.value, ',').front());
    if (element.children.empty() && !name.empty() && name.size() < 16) {
        drawing += fmt::format("stroke none fill '#dfe1e5' text {},{} '{}' ", x + 4, y + 14, name);
    }
    // Children are drawn after their parent, or its box would cover them.
    for (const auto& child : element.children) drawing += sketch(child);
    return drawing;
}

// Searches depth first, parents before children. The result points into the given tree and lasts
// no longer than it.
const UiElement* find(const UiElement& element, const std::string& wanted) {
    if (element.description == wanted) return &element;
    for (const auto& child : element.children) {
        if (const auto* const found = find(child, wanted)) return found;
    }
    return nullptr;
}

}  // namespace

LiveWindow::LiveWindow(Person& person, int width, int height) : person_(person) {
    auto& session = person.session;
    const auto picture = session.scratch / "live.png";
    session.output_of("convert",
                      {"-size", fmt::format("{}x{}", width, height), "xc:", "-font", "DejaVu-Sans", "-pointsize", "12",
                       "-draw", sketch(standin::window_tree(layout_within({0, 0, width, height}))), picture});

    // Without a compositor the overlay would be black.
    session.start("xcompmgr");
    session.start("display", {"-title", title, "-geometry", "+24+24", picture});
    person.display.focus(title);

    // The window manager has the last word on the place, so the bounds are asked for and not taken
    // from the geometry above.
    const auto layout = layout_within(person.display.bounds_of(title));
    person.live.desktop.set_layout(layout);
    window_ = standin::window_tree(layout);
}

void LiveWindow::point_at(const std::string& control) const {
    const auto [x, y, width, height] = frame_of(control);
    person_.live.desktop.state.lock()->mouse = {x + width * 0.7, y + height * 0.6};
}

void LiveWindow::await_pointer(const std::string& name, const std::string& control) const {
    constexpr auto pointers = R"([...document.querySelectorAll(".mouse")].map((mouse) => {
        const { x, y } = mouse.getBoundingClientRect();
        return { x: screenX + x, y: screenY + y, name: mouse.querySelector(".tag").textContent };
    }))";
    // The frame is looked up once, before the wait, so that a missing control ends the tour at
    // once.
    const auto is_there = [&, frame = frame_of(control)](const Json& pointer) {
        const auto [x, y, width, height] = frame;
        return pointer["name"] == name && pointer["x"] > x && pointer["x"] < x + width && pointer["y"] > y &&
               pointer["y"] < y + height;
    };
    Json drawn;
    const auto is_drawn = [&] {
        // `drawn` outlives each try, so the message can show what the last one saw.
        drawn = person_.overlay_page.evaluate(pointers).value_or(nullptr);
        return std::ranges::any_of(elements(drawn), is_there);
    };
    if (!eventually(is_drawn)) abandon(fmt::format("{} is not on {}: {}", name, control, json_text(drawn)));
}

standin::Frame LiveWindow::frame_of(const std::string& control) const {
    const auto* const found = find(window_, control);
    // `abandon` must not return, since `found` is null here.
    if (!found) abandon("Live's window has no " + control);
    return found->frame;
}

}  // namespace vendarilo::test
