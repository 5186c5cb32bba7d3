#pragma once

#include <string_view>

#include "host/app.hpp"

namespace vendarilo {

/// Starting at login, through a LaunchAgent file in the user's Library.
namespace login_item {

/// The argument with which the login item starts the application.
inline constexpr std::string_view argument = "--autostart";

Result<bool> is_enabled(const App& app);
Result<> set_enabled(const App& app, bool enabled);

}  // namespace login_item

/// Turns the login item off and stores that choice, when a sign-in ends. Failures are ignored.
void autostart_off(App& app);

}  // namespace vendarilo
