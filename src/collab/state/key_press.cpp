/*
 * Sends Live its save and freeze shortcuts as key events, at a moment when Live is in front and
 * the user's own keys and buttons cannot mix with them. One way tries once, the other polls until
 * a deadline.
 */
#include "collab/state/key_press.hpp"

#include "host/front_live.hpp"

namespace vendarilo::collab {
namespace {

constexpr KeyEvent save_key{.key_code = 1, .character = 's', .modifiers = command_flag};
constexpr KeyEvent freeze_key{.key_code = 3, .character = 'f', .modifiers = command_flag | option_flag | shift_flag};

constexpr auto step = 100ms;
constexpr int steps_between_activations = 10;

bool user_holds_something(Input& input) {
    constexpr auto any_modifier = shift_flag | control_flag | option_flag | command_flag;
    return (input.held_modifiers() & any_modifier) != 0 || input.is_button_down(MouseButton::Left) ||
           input.is_button_down(MouseButton::Right) || input.is_button_down(MouseButton::Middle);
}

bool is_clear(App& app) { return live_in_front(app.workspace) && !user_holds_something(app.input); }

void press(Input& input, LiveShortcut shortcut) {
    auto key = shortcut == LiveShortcut::Freeze ? freeze_key : save_key;
    for (const bool down : {true, false}) {
        key.down = down;
        // A refused key-down ends the press, so no key-up is sent for a key that never went down.
        if (!input.post_key(key)) return;
    }
}

}  // namespace

bool press_if_clear(App& app, LiveShortcut shortcut) {
    if (!is_clear(app)) return false;
    press(app.input, shortcut);
    return true;
}

bool await_clear_moment(App& app, Duration timeout) {
    const auto deadline = app.clock.now() + timeout;
    for (int steps = 0; !is_clear(app); ++steps) {
        // Live is brought forward at steps 0, 10, 20 and so on, about once a second at 100 ms a
        // step, and only if it is not in front already.
        if (steps % steps_between_activations == 0 && !live_in_front(app.workspace)) {
            app.workspace.activate(live_bundle_identifier);
        }
        // The deadline is tested after the check for a clear moment, so even a timeout of zero
        // gets one check. A sleep that reports false ends the wait as well.
        if (app.clock.now() >= deadline || !app.clock.sleep_for(step)) return false;
    }
    return true;
}

bool press_in_live(App& app, LiveShortcut shortcut, Duration timeout) {
    if (!await_clear_moment(app, timeout)) return false;
    press(app.input, shortcut);
    return true;
}

void set_owed(Collab& collab, std::optional<Path> set) { collab.OWED.exchange(std::move(set)); }

}  // namespace vendarilo::collab
