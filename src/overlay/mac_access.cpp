#include "overlay/mac_access.hpp"

#include <memory>

#include "base/log.hpp"
#include "base/run_program.hpp"
#include "host/tools.hpp"

namespace vendarilo::overlay {
namespace {

/// An entry left by an earlier build looks granted in System Settings, is not, and keeps the prompt from showing.
void forget_old_entry(const App& app) {
    if (!runs_successfully(
            tool_command(app, Tool::Tccutil, {"reset", "Accessibility", std::string(bundle_identifier)}))) {
        write_log_line("vendarilo: could not clear the old Accessibility entry");
    }
}

void open_settings(App& app) {
    auto opener = Child::spawn(tool_command(
        app, Tool::Open, {"x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"}));
    if (!opener) {
        log_line("vendarilo: could not open System Settings: {}", opener.error().message);
        return;
    }
    app.threads.spawn("opening System Settings", [child = std::shared_ptr(std::move(*opener))] { child->wait(); });
}

/// False when this run has had its prompt.
bool prompt_if_first(App& app) {
    if (app.PROMPTED.exchange(true)) return false;
    forget_old_entry(app);
    app.accessibility.prompt_for_trust();
    return true;
}

}  // namespace

AccessStatus access_status(App& app) { return {.granted = app.accessibility.is_trusted()}; }

AccessStatus access_ask(App& app) {
    if (!app.accessibility.is_trusted() && !prompt_if_first(app)) open_settings(app);
    return access_status(app);
}

void prompt_once(App& app) {
    if (!app.accessibility.is_trusted()) prompt_if_first(app);
}

}  // namespace vendarilo::overlay
