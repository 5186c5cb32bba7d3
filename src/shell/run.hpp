#pragma once

#include "host/config.hpp"
#include "host/launch.hpp"
#include "host/platform.hpp"
#include "shell/shell.hpp"

namespace vendarilo {

/// Builds the application on the platform, runs it and ends the process, without running a destructor under the
/// threads that are still at work. No child outlives it but its successor after an update.
[[noreturn]] void run(Config config, Launch launch, const Platform& platform);

/// The life of a built application, from the single-instance check to the end of its exit steps.
Result<> run_to_end(Shell& shell);

}  // namespace vendarilo
