#pragma once

#include <string>
#include <vector>

#include "base/child.hpp"
#include "host/app.hpp"

namespace vendarilo {

/// The system's programs that the application runs.
enum class Tool { Defaults, Kill, Open, Pgrep, Ps, Scutil, Tccutil, Umount };

/// How to run a program with the application's environment.
Command program_command(const App& app, Path program, std::vector<std::string> arguments);

/// The same for a tool: the one of macOS, or its stand-in when the configuration names a folder of them.
Command tool_command(const App& app, Tool tool, std::vector<std::string> arguments);

}  // namespace vendarilo
