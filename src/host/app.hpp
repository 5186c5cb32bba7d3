#pragma once

#include <atomic>
#include <mutex>
#include <string_view>

#include "base/clock.hpp"
#include "base/guarded.hpp"
#include "base/json_record.hpp"
#include "base/mutex.hpp"
#include "base/threads.hpp"
#include "host/config.hpp"
#include "host/desktop.hpp"
#include "host/dialogs.hpp"
#include "host/keychain.hpp"
#include "host/launch.hpp"
#include "host/lock_order.hpp"
#include "host/page_events.hpp"
#include "host/window_frame.hpp"

namespace vendarilo {

/// The running application as every layer sees it: its settings, its time and threads, and the computer around it.
/// It outlives every thread, so they hold it by reference.
struct App {
    /// Neither changes once a thread has started.
    Config config;
    Launch launch;

    Clock& clock;

    /// For the limits of HTTP requests. In the application it is `clock`; a test keeps the two apart, so that jumping
    /// over a back-off does not time out a real request that is on its way.
    Clock& network_clock;

    Keychain& keychain;
    Dialogs& dialogs;
    PageEvents& page;
    WindowFrame& window_frame;
    Workspace& workspace;
    Input& input;
    Accessibility& accessibility;

    /// Around every use of settings.json and every change of the sign-in. It comes last in every lock order.
    Mutex SETTINGS_LOCK{LockOrder::settings};

    /// Around every use of projects.json. No other lock is taken under it.
    Mutex REGISTRY_LOCK{LockOrder::registry};

    /// The time of the last stamp handed out.
    Guarded<std::optional<WallTime>> LAST;

    /// This run has shown the system's Accessibility prompt.
    std::atomic<bool> PROMPTED = false;

    Threads threads;

    /// Sends the page an event whose payload is a record or a `Json` value.
    template <class Payload>
    void emit(std::string_view event, const Payload& payload) {
        page.send(event, json_text(payload));
    }
};

}  // namespace vendarilo
