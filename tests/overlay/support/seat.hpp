#pragma once

#include <vector>

#include "overlay/loop.hpp"
#include "tests/overlay/support/shown_tree.hpp"
#include "tests/support/computer.hpp"
#include "tests/support/fake_overlay_window.hpp"

namespace vendarilo::test {

/// A computer with Live in front and the overlay's loop, which the test runs frame by frame. Its user is the peer
/// "me", in a session with the peer "p1", who is called Bob.
class Seat : public Computer {
public:
    /// No process has it.
    static constexpr std::int32_t live_process = 1 << 30;

    explicit Seat(const standin::WindowLayout& layout = {});
    ~Seat() { stop(); }

    ShownTree live;
    FakeOverlayWindow window;
    overlay::Overlay overlay{window};
    overlay::Roster roster;

    /// The pointer objects that went to the others.
    std::vector<Json> sent;

    /// Changes Live's window and this user's view.
    void lay_out(const standin::WindowLayout& layout);

    Duration tick() { return loop_.tick(roster); }

    /// A frame after so long a time that nothing is taken from a cache.
    void tick_later();

    /// Moves the mouse there, and gives the pointer object that the others get.
    Json point_at(ScreenPoint position, bool down = false);

    /// A pointer object arrives from Bob.
    void hear(const Json& ptr) { overlay.pointers.note("p1", ptr, clock.now()); }

    /// [marks, picks] as last painted.
    Json painted();

    /// Where on this screen Bob's pointer object is drawn.
    std::optional<ScreenPoint> draws(const Json& ptr);

    /// What on this screen is outlined while following Bob in that state.
    std::optional<overlay::Rect> outlines(const Json& state);

private:
    overlay::Loop loop_{app, overlay, [this](const Json& ptr) { sent.push_back(ptr); }};
};

}  // namespace vendarilo::test

namespace vendarilo::overlay {

void PrintTo(const Rect& rect, std::ostream* out);
void PrintTo(const Step& step, std::ostream* out);

}  // namespace vendarilo::overlay
