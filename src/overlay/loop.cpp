/*
 * Runs one round of the overlay and says how long to sleep after it. tick rests while there are no
 * others; otherwise it brings settings and trust up to date and goes on to step. step finds Live's
 * window, reports the user's own pointer against it, then draws the others' pointers and outlines,
 * or hides the overlay when there is no window.
 */
#include "overlay/loop.hpp"

#include <algorithm>

#include "account/settings.hpp"
#include "host/front_live.hpp"
#include "overlay/mac_access.hpp"

namespace vendarilo::overlay {

Loop::Loop(App& app, Overlay& overlay, SendPointer send)
    : app_(app),
      overlay_(overlay),
      tracker_(app),
      own_pointer_(app, std::move(send)),
      picker_(app.clock),
      layer_(overlay.window, overlay.visibility, app.clock) {}

Duration Loop::tick(const Roster& roster) {
    const auto others = people(roster);
    if (others.empty()) {
        rest();
        return 400ms;
    }
    refresh_settings();
    if (!trusted_) ask_for_trust();

    // Live answers Accessibility on its own main thread: the slower it answers, the longer it is left alone.
    const auto started = app_.clock.now();
    step(roster, others);
    // A round of 10 ms is followed by 120 ms of sleep; for one of 3 ms that is raised to 50 ms,
    // for one of 200 ms cut to 2 s.
    return std::clamp<Duration>(12 * (app_.clock.now() - started), 50ms, 2s);
}

void Loop::refresh_settings() {
    if (settings_read_at_ && app_.clock.now() - *settings_read_at_ < 1s) return;
    shows_pointers_ = load_settings(app_).live_pointers;
    trusted_ = app_.accessibility.is_trusted();
    settings_read_at_ = app_.clock.now();
}

void Loop::rest() {
    overlay_.visibility.hide();
    own_pointer_.forget_last();
    picker_.forget();
}

void Loop::ask_for_trust() {
    // The tracker uses a reader it already has even without trust, so that has to go before the
    // window list can serve.
    tracker_.drop_walker();
    if (live_in_front(app_.workspace)) prompt_once(app_);
}

void Loop::step(const Roster& roster, const std::vector<Person>& others) {
    const auto followed = following_.targets(roster, overlay_.pointers, app_.clock.now());
    const auto window = tracker_.look(trusted_);
    // Reported without a window too; the sample then has no position.
    own_pointer_.report(window);
    if (!window) {
        overlay_.visibility.hide();
        return;
    }

    auto pointers = shows_pointers_ ? marks(others, *window) : std::vector<Mark>();
    auto picks = picker_.picks(followed, view_in(member(roster.me, "state")), *window);
    layer_.draw(std::move(pointers), std::move(picks), window->rect);
}

std::vector<Mark> Loop::marks(const std::vector<Person>& others, const LiveWindow& window) {
    std::vector<Mark> marks;
    for (const auto& [person, theirs] : overlay_.pointers.others(others, app_.clock.now())) {
        if (const auto spot = theirs.spot(window.rect, window.walker, window.panes)) {
            marks.push_back({person.peer, person.name, person.color, spot->x, spot->y, theirs.down});
        }
    }
    return marks;
}

}  // namespace vendarilo::overlay
