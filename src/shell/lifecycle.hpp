#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/result.hpp"

// What starts and what stops, in which order.
namespace vendarilo {

struct Shell;

/// Opens the main window, and starts the services once its first page has loaded: `started` then gets the outcome of
/// that. Once, on the main thread; a failure of either ends the application.
Result<> setup(Shell& shell, const std::vector<std::string>& launch_links,
               const std::function<void(Result<>)>& started);

/// On the main thread, on every way out of the application.
void run_exit_steps(Shell& shell);

/// Stops the services on a thread of its own, so that the windows stay alive meanwhile, and then ends the event
/// loop. Any thread may call it.
void quit(Shell& shell);

/// Quits, and then starts whatever executable lies where this one was started from.
void restart(Shell& shell);

}  // namespace vendarilo
