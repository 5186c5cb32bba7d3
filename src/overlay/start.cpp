/*
 * Runs the overlay on two threads: the loop ticks with the current roster, and the guard watches
 * the window's visibility. Other people's pointers come in through the listener and are noted in
 * overlay.pointers. The tasks and the listener hold references, so what they refer to must outlive
 * them.
 */
#include "overlay/start.hpp"

#include "overlay/loop.hpp"

namespace vendarilo::overlay {
namespace {

void run_loop(collab::Collab& collab, Overlay& overlay) {
    Loop loop(collab.app, overlay, [&](const Json& ptr) { std::ignore = collab.live.send("pointer", {{"ptr", ptr}}); });
    // Each tick decides the pause before the next; the first has none.
    auto pause = Duration::zero();
    while (collab.app.clock.sleep_for(pause)) pause = loop.tick(collab::live_roster(collab).value_or(Roster{}));
}

}  // namespace

std::function<void(const collab::live_link::Event::Pointer&)> pointer_listener(const App& app, Overlay& overlay) {
    return [&app, &overlay](const auto& event) { overlay.pointers.note(event.peer, event.ptr, app.clock.now()); };
}

void start(collab::Collab& collab, Overlay& overlay) {
    auto& app = collab.app;
    app.threads.spawn("the overlay's guard", [&app, &overlay] { overlay.visibility.guard(app.clock, app.workspace); });
    app.threads.spawn("the overlay", [&collab, &overlay] { run_loop(collab, overlay); });
}

}  // namespace vendarilo::overlay
