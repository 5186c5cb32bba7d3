/*
 * Builds the platform's objects on the stack of the main thread, hands references to them to the
 * shell, and stays in its run until the application ends. The configuration is loaded first, from
 * the captured environment, and a failure there ends the process before any window object exists.
 */
#include "base/log.hpp"
#include "platform/native.hpp"
#include "platform/qt/dialogs.hpp"
#include "platform/qt/event_loop.hpp"
#include "platform/qt/instance.hpp"
#include "platform/qt/main_window.hpp"
#include "platform/qt/overlay_window.hpp"
#include "platform/qt/tray_icon.hpp"
#include "platform/qt/window_frame.hpp"
#include "shell/run.hpp"

int main(int argc, char** argv) {
    using namespace vendarilo;
    ignore_broken_pipes();

    const auto launch = Launch::of_this_process(argc, argv);
    const auto config = Config::load(launch.environment);
    if (!config) {
        log_line("vendarilo: the application context could not be created: {}", config.error());
        return 101;
    }

    QtEventLoop loop(launch.arguments);
    QtInstance instance(loop, launch.arguments);
    QtMainWindow main_window(loop);
    QtWindowFrame window_frame(main_window);
    QtDialogs dialogs(loop, main_window);
    QtTrayIcon tray_icon(loop);
    // Both callbacks hold the loop by reference, so it has to be constructed before them and
    // outlive whatever calls them.
    const NativeEvents events{
        .reopened = [&] { loop.reopen(); },
        .link_opened = [&](const std::string& link) { loop.open_links({link}); },
    };
    const auto native = native_platform(launch, events);
    QtOverlayWindow overlay_window(loop, native.overlay_window);

    // The platform owns nothing: its references point to the locals above, so none may be used
    // once main returns.
    run(*config, launch,
        {
            .loop = loop,
            .instance = instance,
            .main_window = main_window,
            .window_frame = window_frame,
            .overlay_window = overlay_window,
            .dialogs = dialogs,
            .tray_icon = tray_icon,
            .keychain = *native.keychain,
            .workspace = *native.workspace,
            .input = *native.input,
            .accessibility = *native.accessibility,
        });
}
