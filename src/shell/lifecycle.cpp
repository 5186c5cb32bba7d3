/*
 * Brings the application up in two steps and takes it down again. The first step picks the first
 * page and opens the main window; the second, run once that page has loaded, starts the services
 * and hands their outcome to the caller. On the way out, the drive and the collab engine stop
 * before the event loop or the reports end.
 */
#include "shell/lifecycle.hpp"

#include <algorithm>

#include "account/login_item.hpp"
#include "account/sign_in.hpp"
#include "base/crash.hpp"
#include "collab/autosave/autosave.hpp"
#include "collab/start.hpp"
#include "drive/actions.hpp"
#include "overlay/start.hpp"
#include "shell/deep_link.hpp"
#include "shell/shell.hpp"
#include "shell/window.hpp"

namespace vendarilo {
namespace {

bool started_at_login(const Launch& launch) {
    return std::ranges::find(launch.arguments, login_item_argument) != launch.arguments.end();
}

// The setup page wins over a link: signed out, a linked project is not opened.
std::string start_path(bool signed_in, const std::optional<std::string>& linked_project) {
    if (!signed_in) return std::string(setup_page_path);
    return linked_project ? shared_project_path(*linked_project) : std::string(home_page_path);
}

// A state that cannot be read is left alone. A failed change is ignored, since it should not keep
// the services from starting.
void match_login_item(const App& app, bool wanted) {
    const auto found = login_item_state(app);
    if (found && *found != (wanted ? LoginItemState::On : LoginItemState::Off)) {
        std::ignore = set_login_item_enabled(app, wanted);
    }
}

collab::Listeners collab_listeners(Shell& shell) {
    return {
        .on_notice = [&shell](const auto& notice) { shell.tray.set_collab_notice(notice); },
        .on_pointer = overlay::pointer_listener(shell.app, shell.overlay),
    };
}

/// What follows the main window, in order: so that the window gets drawn first, only once its first page has loaded,
/// which comes after that drawing.
/// Until then, a later start of the application waits for this one to listen.
Result<> start_services(Shell& shell, const Settings& settings, bool signed_in) {
    auto& app = shell.app;
    TRY(shell.platform.instance.listen());
    TRY(shell.tray.build());
    collab::start(shell.collab, collab_listeners(shell));
    overlay::start(shell.collab, shell.overlay);
    if (signed_in) match_login_item(app, settings.autostart);
    shell.updater.spawn();
    collab::autosave::start(shell.collab);
    // The flag is false while signed out, and also after a stored dismount, which lasts until a
    // mount from the page clears it.
    start_drive(shell.drive, signed_in && !settings.dismounted);
    return {};
}

/// Ends the programs that the application started. A second call finds nothing left to do.
void stop_services(Shell& shell) {
    shell.drive.quit();
    shell.collab.engine.shutdown();
}

}  // namespace

Result<> setup(Shell& shell, const std::vector<std::string>& launch_links,
               const std::function<void(Result<>)>& started) {
    auto& app = shell.app;
    const auto settings = load_settings(app);
    const auto signed_in = counts_as_signed_in(app);
    const auto linked_project = first_linked_project(launch_links);
    // The window stays hidden only when all three hold: a start at login that carries a project
    // link, or finds no sign-in, shows it.
    const auto stays_hidden = started_at_login(app.launch) && signed_in && !linked_project;

    // Runs after setup has returned, so it holds copies of everything but the shell, which must
    // outlive it.
    const auto start_the_rest = [&shell, settings, signed_in, started] {
        Result<> outcome;
        // An exception becomes a failed outcome, so `started` hears of it like any other failure.
        if (!run_catching("setup", [&] { outcome = start_services(shell, settings, signed_in); })) {
            outcome = fail("setup stopped unexpectedly");
        }
        started(outcome);
    };
    TRY(create_main_window(shell, start_path(signed_in, linked_project), !stays_hidden, start_the_rest));
    return {};
}

// The flush comes last because it ends the session, and an error during the stopping should still
// count in it.
void run_exit_steps(Shell& shell) {
    stop_services(shell);
    shell.monitoring.flush();
}

void quit(Shell& shell) {
    shell.app.threads.spawn("quitting", [&shell] {
        stop_services(shell);
        shell.platform.loop.exit();
    });
}

void restart(Shell& shell) {
    // Set before the quitting thread exists, since that thread may end the event loop at any
    // moment after.
    shell.relaunches = true;
    quit(shell);
}

}  // namespace vendarilo
