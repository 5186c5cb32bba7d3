/*
 * Answers questions about the desktop from the reply to a "desktop" request, parsed into an
 * Overview. Each query asks anew and nothing is kept, so two answers in a row may describe
 * different moments. A reply that cannot be parsed gives each query its own fallback.
 */
#include "platform/linux/desktop.hpp"

#include "base/json_record.hpp"
#include "host/front_live.hpp"

namespace vendarilo {
namespace {

struct Overview {
    std::int32_t process_id = 0;
    bool in_front = false;
    bool trusted = false;
    Json window;
    std::array<double, 2> mouse{};
    bool button_down = false;

    static auto json_fields() {
        return fields(field("process_id", &Overview::process_id), field("in_front", &Overview::in_front),
                      field("trusted", &Overview::trusted), field("window", &Overview::window),
                      field("mouse", &Overview::mouse), field("button_down", &Overview::button_down));
    }
};

Result<Overview> overview(const StandInLive& live) { return from_json<Overview>(live.ask({"desktop"})); }

}  // namespace

std::optional<RunningApplication> LinuxDesktop::frontmost_application() {
    const auto now = overview(live_);
    if (!now || !now->in_front) return std::nullopt;
    return RunningApplication{std::string(live_bundle_identifier), now->process_id};
}

void LinuxDesktop::activate(std::string_view identifier) {
    // Any other identifier is ignored.
    if (identifier == live_bundle_identifier) live_.ask({"front", "true"});
}

std::vector<ListedWindow> LinuxDesktop::windows_on_screen() {
    const auto now = overview(live_);
    if (!now) return {};
    // The list holds just this one window, at layer 0 and owned by the reported process.
    return {{.owner_process_id = now->process_id, .layer = 0, .bounds = bounds_in(now->window)}};
}

bool LinuxDesktop::post_key(const KeyEvent& event) {
    // Only the press is passed on, so a press and its release make one request; both report
    // success.
    if (event.down) live_.ask({"key", std::to_string(event.key_code), std::to_string(event.modifiers)});
    return true;
}

bool LinuxDesktop::is_button_down(MouseButton button) {
    const auto now = overview(live_);
    // The reply knows a single button, which counts as the left one; for the others the answer is
    // false.
    return now && now->button_down && button == MouseButton::Left;
}

std::optional<ScreenPoint> LinuxDesktop::mouse_location() {
    const auto now = overview(live_);
    if (!now) return std::nullopt;
    return ScreenPoint{now->mouse[0], now->mouse[1]};
}

bool LinuxDesktop::is_trusted() {
    const auto now = overview(live_);
    // Without a readable reply the answer is true; false takes a reply that says so.
    return !now || now->trusted;
}

}  // namespace vendarilo
