#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "host/desktop.hpp"
#include "host/keychain.hpp"
#include "host/launch.hpp"

namespace vendarilo {

/// What the overlay window needs of a system beyond Qt's window flags. Each gets the window's native handle (on macOS
/// its NSView) on the main thread.
struct OverlayWindowHooks {
    /// Once, before it is first shown: the window is to join all spaces, full-screen ones included, to stay put in
    /// Mission Control, and to be left out of window cycling.
    std::function<void(std::uintptr_t view)> stay_over_live = [](std::uintptr_t) {};

    /// Each time it has been shown: the window is to come in front although its application is not active.
    std::function<void(std::uintptr_t view)> order_front = [](std::uintptr_t) {};
};

/// The part of the platform that Qt does not cover. One object may play several roles.
struct NativePlatform {
    std::shared_ptr<Keychain> keychain;
    std::shared_ptr<Workspace> workspace;
    std::shared_ptr<Input> input;
    std::shared_ptr<Accessibility> accessibility;
    OverlayWindowHooks overlay_window;
};

/// What a system tells the application where Qt does not. Both are called on the main thread.
struct NativeEvents {
    std::function<void()> reopened;
    std::function<void(const std::string& link)> link_opened;
};

/// Each system's folder defines it. It is called on the main thread, once Qt's application object exists.
NativePlatform native_platform(const Launch& launch, const NativeEvents& events);

}  // namespace vendarilo
