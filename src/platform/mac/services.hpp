#pragma once

#include <memory>

#include "platform/native.hpp"

// The interfaces of host/ as macOS answers them.
namespace vendarilo::mac {

std::shared_ptr<Keychain> make_keychain();
std::shared_ptr<Workspace> make_workspace();
std::shared_ptr<Input> make_input();
std::shared_ptr<Accessibility> make_accessibility();

OverlayWindowHooks overlay_window_hooks();

/// Once, before the event loop starts.
void listen_for_apple_events(const NativeEvents& events);

}  // namespace vendarilo::mac
