/*
 * Plays one user's computer for the overlay tests, from the mouse to the paint call. A layout sets
 * Live's element tree and the desktop's window list together. Input goes in through the desktop,
 * the pointer store or the roster; a tick of the loop then handles it, and the result is read from
 * the sent objects or the last script of the overlay window.
 */
#include "tests/overlay/support/seat.hpp"

#include "host/front_live.hpp"

namespace vendarilo::test {

// This user is listed among the peers too, ahead of Bob, who is therefore at index 1, where
// `outlines` writes his state.
Seat::Seat(const standin::WindowLayout& layout) {
    roster.me = {{"peer", "me"}, {"name", "Ann"}};
    roster.peers = {roster.me, {{"peer", "p1"}, {"name", "Bob Smith"}, {"color", 3}}};
    lay_out(layout);

    // lay_out takes this lock as well, so it has to finish before the lock is taken and held to
    // the end of the constructor.
    const auto state = desktop.state.lock();
    state->front = {std::string(live_bundle_identifier), live_process};
    state->application = live.application();
}

void Seat::lay_out(const standin::WindowLayout& layout) {
    live.window = window_tree(layout);
    roster.me["state"] = {{"view", layout.view}};
    const auto [x, y, width, height] = layout.frame;
    desktop.state.lock()->windows = {{live_process, 0, ListedWindow::Bounds{{x, y}, {width, height}}}};
}

void Seat::tick_later() {
    // Ten seconds exceed the three seconds for which a level of the tree is kept at most.
    clock.advance(10s);
    tick();
}

Json Seat::point_at(ScreenPoint position, bool down) {
    desktop.state.lock()->mouse = position;
    desktop.state.lock()->button_down = down ? std::optional(MouseButton::Left) : std::nullopt;
    tick_later();
    // The tick must have sent something, or this would be the object of an earlier move.
    return as_json(sent.back());
}

Json Seat::painted() {
    // The script spreads an array into the call's arguments, so what lies between this prefix and
    // the closing parenthesis is plain JSON. No script yet means nothing painted, and any other
    // form ends the test.
    constexpr std::string_view call = "window.paint && window.paint(...";
    const auto script = window.state.lock()->last_script;
    if (script.empty()) return json("[[], []]");
    if (!script.starts_with(call) || !script.ends_with(')')) abandon(script);
    return json(script.substr(call.size(), script.size() - call.size() - 1));
}

std::optional<ScreenPoint> Seat::draws(const Json& ptr) {
    hear(ptr);
    tick_later();
    const auto marks = painted()[0];
    if (marks.empty()) return std::nullopt;
    const auto frame = window.state.lock()->frame;
    // Marks are painted relative to the overlay window, so its origin is added to get back to the
    // screen.
    return ScreenPoint{frame[0] + must(number_of(member(marks[0], "x"))),
                       frame[1] + must(number_of(member(marks[0], "y")))};
}

std::optional<overlay::Rect> Seat::outlines(const Json& state) {
    roster.following = "p1";
    roster.peers[1]["state"] = state;
    tick_later();
    const auto picks = painted()[1];
    if (picks.empty()) return std::nullopt;
    const auto [x, y, width, height] = must(from_json<overlay::Pick>(picks[0])).rect;
    const auto frame = window.state.lock()->frame;
    return overlay::Rect{frame[0] + x, frame[1] + y, width, height};
}

}  // namespace vendarilo::test

namespace vendarilo::overlay {

void PrintTo(const Rect& rect, std::ostream* out) {
    *out << fmt::format("{}x{} at {},{}", rect.width, rect.height, rect.x, rect.y);
}

void PrintTo(const Step& step, std::ostream* out) {
    *out << fmt::format("[{}, \"{}\", {}]", static_cast<int>(step.type), step.name, step.index);
}

}  // namespace vendarilo::overlay
