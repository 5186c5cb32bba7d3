#pragma once

#include "host/desktop.hpp"
#include "host/dialogs.hpp"
#include "host/event_loop.hpp"
#include "host/instance.hpp"
#include "host/keychain.hpp"
#include "host/main_window.hpp"
#include "host/overlay_window.hpp"
#include "host/tray_icon.hpp"
#include "host/window_frame.hpp"

namespace vendarilo {

/// All that the platform layer gives the shell. What the lower layers need of it, they reach through `App`.
struct Platform {
    EventLoop& loop;
    Instance& instance;
    MainWindow& main_window;
    WindowFrame& window_frame;
    OverlayWindow& overlay_window;
    Dialogs& dialogs;
    TrayIcon& tray_icon;

    Keychain& keychain;
    Workspace& workspace;
    Input& input;
    Accessibility& accessibility;
};

}  // namespace vendarilo
