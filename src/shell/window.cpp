/*
 * Creates the main window and steers what it shows. Every page of the service is reached through
 * the local check page, which gets the wanted path in its query; a failed service page leads back
 * there with the same path. Work on the window after its creation is posted to the platform's
 * loop, in the order it was asked for, so callers on other threads do not touch it themselves. Web
 * addresses meant for the browser go to an outside tool on a separate thread.
 */
#include "shell/window.hpp"

#include <algorithm>

#include "base/run_program.hpp"
#include "base/url.hpp"
#include "host/folders.hpp"
#include "host/tools.hpp"
#include "shell/assets.hpp"
#include "shell/nav.hpp"

namespace vendarilo {
namespace {

constexpr std::string_view LOCAL_PAGE = "/offline.html";

/// On `stays`, the check page shows that the service's page could not be had, and waits for Retry.
std::string check_page(const App& app, std::string_view next, bool stays = false) {
    // Both values are encoded, so a path with its own '?' and '&' arrives as the single parameter
    // `next`.
    auto query = fmt::format("portal={}&next={}", encode_query(app.config.service_origin), encode_query(next));
    if (stays) query += "&stay=1";
    return asset_address(LOCAL_PAGE) + "?" + query;
}

void go_through_check(Shell& shell, std::string_view path, bool stays = false) {
    shell.platform.main_window.load(check_page(shell.app, path, stays));
}

/// The path of a page of the service, with its query and without its fragment.
std::optional<std::string> service_path(const App& app, const std::string& address) {
    const auto& origin = app.config.service_origin;
    // The slash is part of the test so that a longer host name which merely begins like the origin
    // does not match. It stays in the result: "/app?x=1#top" behind the origin gives "/app?x=1".
    if (!address.starts_with(origin + "/")) return std::nullopt;
    return address.substr(0, address.find('#')).substr(origin.size());
}

std::string current_path(const Shell& shell) {
    // When the window is on an address outside the service, the home page stands in.
    return service_path(shell.app, shell.platform.main_window.address()).value_or(std::string(home_page_path));
}

/// The check page offers to try again, where the web view would show its own error page.
void on_failed_page(Shell& shell, const std::string& address) {
    const auto path = service_path(shell.app, address);
    if (!path) return;
    // The failure is counted at once, but the load waits for the loop. The lambda therefore owns a
    // copy of the path, while the shell is held by reference and must outlive the posted work.
    const bool stays = shell.failed_pages.note_failure();
    shell.platform.loop.post([&shell, path = *path, stays] { go_through_check(shell, path, stays); });
}

void on_answered_page(Shell& shell, const std::string& address) {
    if (service_path(shell.app, address)) shell.failed_pages.note_answer();
}

/// The configured size where the screen's work area holds it with the window's frame; else as much of the work area as
/// the window can have, so that no part of it opens off screen.
void fit_into_work_area(WindowFrame& frame) {
    const auto screen = frame.current_screen();
    if (!screen || screen->scale <= 0) return;
    // The screen reports pixels and the window is sized in points: 2880 pixels at scale 2 are 1440
    // points. The cast rounds down, so the result never exceeds the work area. The check above
    // keeps the scale from being zero here.
    const auto points = [&](std::uint32_t pixels) { return static_cast<int>(pixels / screen->scale); };
    const auto decorations = frame.decorations();
    const LogicalSize area{points(screen->work_area_size.width) - decorations.width,
                           points(screen->work_area_size.height) - decorations.height};
    if (main_window_size.width <= area.width && main_window_size.height <= area.height) return;

    const auto within = [&](LogicalSize size) {
        return LogicalSize{std::min(size.width, area.width), std::min(size.height, area.height)};
    };
    // The minimum shrinks first, so that the new size is not below the minimum in force when it is
    // set. Failures are ignored, as the window can still be used at the size it has.
    std::ignore = frame.set_minimum_size(within(main_window_minimum_size));
    std::ignore = frame.set_logical_size(within(main_window_size));
    std::ignore = frame.set_outer_position(screen->work_area_position);
}

bool may_load(App& app, const std::string& address) {
    const auto decision = decide(address, app.config.service_origin);
    // An address for the browser is opened there and refused here, so the window keeps its page.
    if (decision == NavDecision::OpenInBrowser) open_in_browser(app, address);
    return decision == NavDecision::Allow;
}

}  // namespace

std::string shared_project_path(std::string_view project_id) { return fmt::format("/app/shared/{}", project_id); }

Result<> create_main_window(Shell& shell, std::string_view path, bool visible,
                            std::function<void()> first_page_loaded) {
    auto& app = shell.app;
    // The callback is shared, so copies of the `loaded` handler use up the same one. The handler
    // empties it before calling it: later page loads find nothing to run, and an empty function
    // passed in is skipped as well.
    auto once = std::make_shared<std::function<void()>>(std::move(first_page_loaded));
    auto& window = shell.platform.main_window;
    // The handlers are called after this function has returned, and they refer to the shell, its
    // app and its window, which must all outlive them. Closing only hides the window, so show_main
    // can bring the same one back.
    TRY(window.create(
        {
            .data_folder = data_dir(app) / "web",
            .cache_folder = cache_dir(app) / "web",
        },
        {
            .may_load = [&](const std::string& address) { return may_load(app, address); },
            .new_window_requested = [&](const std::string& address) { open_in_browser(app, address); },
            .close_requested = [&] { window.hide(); },
            .failed = [&](const std::string& address) { on_failed_page(shell, address); },
            .answered = [&](const std::string& address) { on_answered_page(shell, address); },
            .document_started =
                [&](const std::string& document) { shell.page.document_started(document, shell.router); },
            .called = [&](const PageCall& call) { shell.page.receive(call, shell.router); },
            .loaded =
                [once] {
                    if (const auto first = std::exchange(*once, nullptr)) first();
                },
        }));
    fit_into_work_area(app.window_frame);
    if (visible) window.bring_to_front();
    window.load(check_page(app, path));
    return {};
}

void show_main(Shell& shell) {
    shell.platform.loop.post([&shell] { shell.platform.main_window.bring_to_front(); });
}

void open_page(Shell& shell, std::string_view path) {
    show_main(shell);
    // The view may point to text that is gone when the loop gets here, so the path is copied.
    shell.platform.loop.post([&shell, path = std::string(path)] { go_through_check(shell, path); });
}

void open_setup(Shell& shell) { open_page(shell, setup_page_path); }

void open_settings(Shell& shell) { open_page(shell, settings_page_path); }

void open_app(Shell& shell) {
    show_main(shell);
    // The address is read inside the posted work, so it is the page the window is on at that
    // moment, after any load posted earlier has been started.
    shell.platform.loop.post([&shell] { go_through_check(shell, current_path(shell)); });
}

void open_in_browser(App& app, const std::string& address) {
    if (!is_web_address(address)) return;
    // The tool runs on its own thread so that the caller, often a handler of the window, need not
    // wait for it. Its outcome is not reported.
    app.threads.spawn("opening a link",
                      [&app, address] { runs_successfully(tool_command(app, Tool::Open, {address})); });
}

}  // namespace vendarilo
