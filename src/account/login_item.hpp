#pragma once

#include <string_view>

#include "host/app.hpp"

namespace vendarilo {

// Starting at login, through a LaunchAgent file in the user's Library.

/// The argument with which the login item starts the application.
inline constexpr std::string_view login_item_argument = "--autostart";

enum class LoginItemState {
    Off,
    /// It starts this very executable.
    On,
    /// It starts something else, such as the place from which the application has since been moved.
    Elsewhere,
};

Result<LoginItemState> login_item_state(const App& app);

/// Whether starting at login starts this application: one that starts something else does not count.
Result<bool> login_item_enabled(const App& app);

Result<> set_login_item_enabled(const App& app, bool enabled);

/// Turns the login item off and stores that choice, when a sign-in ends. Failures are ignored.
void autostart_off(App& app);

}  // namespace vendarilo
