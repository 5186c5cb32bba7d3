#include "collab/state/key_press.hpp"

#include "host/front_live.hpp"

namespace vendarilo::collab::autosave {
namespace {

constexpr KeyEvent save_key{.key_code = 1, .character = 's', .modifiers = modifier::command};
constexpr KeyEvent freeze_key{
    .key_code = 3, .character = 'f', .modifiers = modifier::command | modifier::option | modifier::shift};

constexpr auto step = 100ms;
constexpr int steps_between_activations = 10;

bool user_holds_something(Input& input) {
    constexpr auto any_modifier = modifier::shift | modifier::control | modifier::option | modifier::command;
    return (input.held_modifiers() & any_modifier) != 0 || input.is_button_down(MouseButton::Left) ||
           input.is_button_down(MouseButton::Right) || input.is_button_down(MouseButton::Middle);
}

void press(Input& input, KeyEvent key) {
    for (const bool down : {true, false}) {
        key.down = down;
        if (!input.post_key(key)) return;
    }
}

}  // namespace

bool press_if_clear(App& app, Shortcut shortcut) {
    if (!live_in_front(app.workspace) || user_holds_something(app.input)) return false;
    press(app.input, shortcut == Shortcut::Freeze ? freeze_key : save_key);
    return true;
}

bool press_in_live(App& app, Shortcut shortcut, Duration timeout) {
    const auto deadline = app.clock.now() + timeout;
    for (int steps = 0; !press_if_clear(app, shortcut); ++steps) {
        if (steps % steps_between_activations == 0 && !live_in_front(app.workspace)) {
            app.workspace.activate(live_bundle_identifier);
        }
        if (app.clock.now() >= deadline || !app.clock.sleep_for(step)) return false;
    }
    return true;
}

void set_owed(Collab& collab, std::optional<Path> set) { collab.OWED.exchange(std::move(set)); }

}  // namespace vendarilo::collab::autosave
