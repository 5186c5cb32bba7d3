/*
 * Answers requests about a simulated desktop and lets them change it. add_requests registers the
 * handlers, which run on the control socket's threads and share `state` and `window_`, each behind
 * its own lock. Accepted key presses go on to the handler that the caller gives.
 */
#include "standins/live/desktop.hpp"

#include <unistd.h>

#include "base/json_record.hpp"
#include "base/text.hpp"

namespace vendarilo::standin {

void Desktop::add_requests(ControlSocket& control, KeyHandler on_key) {
    using Arguments = ControlSocket::Arguments;
    // T follows from the member that is passed, and the argument is parsed as JSON of that type:
    // "front" with false sets a bool, "mouse" with [3,4] a pair of numbers. A value that does not
    // parse changes nothing.
    const auto add_setter = [&]<class T>(const std::string& usage, T State::* property) {
        control.add(usage, [this, property](const Arguments& arguments) -> Result<Json> {
            const auto value = TRY(parse_as<T>(arguments[0]));
            (*state.lock()).*property = value;
            return Json();
        });
    };
    add_setter("front true|false", &State::in_front);
    add_setter("trust true|false", &State::trusted);
    add_setter("mouse [X,Y]", &State::mouse);
    add_setter("button true|false", &State::button_down);
    control.add("layout JSON", [this](const Arguments& arguments) -> Result<Json> {
        set_layout(TRY(parse_as<WindowLayout>(arguments[0])));
        return Json();
    });

    control.add("desktop", [this](const Arguments&) { return overview(); });
    control.add("element PATH", [this](const Arguments& arguments) { return describe(arguments[0]); });
    control.add("prompt", [this](const Arguments&) { return Json(++state.lock()->prompts); });
    control.add("key CODE MODIFIERS", [this, on_key = std::move(on_key)](const Arguments& arguments) -> Result<Json> {
        const auto key_code = TRY(parse_as<std::uint16_t>(arguments[0]));
        const auto modifiers = TRY(parse_as<std::uint64_t>(arguments[1]));
        // A copy, so that `state` is not locked while the key handler runs. A key that is not
        // passed on gets the same null answer as one that is.
        const auto now = state.copy();
        if (now.trusted && now.in_front) on_key(key_code, modifiers);
        return Json();
    });
}

Json Desktop::overview() const {
    const auto now = state.copy();
    return {{"process_id", getpid()}, {"in_front", now.in_front},       {"trusted", now.trusted},
            {"mouse", now.mouse},     {"button_down", now.button_down}, {"window", Frame(window_.lock()->frame)}};
}

Result<Json> Desktop::describe(std::string_view path) const {
    if (!state.lock()->trusted) return fail("The application is not trusted.");

    // Held to the end, because `found` points into the tree and set_layout may replace that from
    // another thread.
    const auto window = window_.lock();
    const auto* found = &*window;
    // "/0/2" splits into "", "0" and "2": the empty step is skipped, then come the first child and
    // that one's third child. "/" has only empty steps and stays at the window.
    for (const auto step : split(path, '/')) {
        if (step.empty()) continue;
        const auto position = parse_integer<std::size_t>(step);
        if (!position || *position >= found->children.size()) return fail("There is no element {}.", path);
        found = &found->children[*position];
    }
    // Children are given as a count. A client reads them by adding a position below that count to
    // the path.
    return Json{{"AXRole", found->role},
                {"AXSubrole", found->subrole},
                {"AXTitle", found->title},
                {"AXValue", found->value},
                {"AXDescription", found->description},
                {"frame", found->frame},
                {"children", found->children.size()}};
}

}  // namespace vendarilo::standin
