/*
 * Turns a tool into a command with a fixed absolute path, so that PATH plays no part in which
 * program is named. Each command carries a copy of the environment captured at launch.
 */
#include "host/tools.hpp"

#include <stdexcept>

namespace vendarilo {
namespace {

Path macos_path(Tool tool) {
    switch (tool) {
        case Tool::Defaults: return "/usr/bin/defaults";
        case Tool::Kill: return "/bin/kill";
        case Tool::Open: return "/usr/bin/open";
        case Tool::Pgrep: return "/usr/bin/pgrep";
        case Tool::Ps: return "/bin/ps";
        case Tool::Scutil: return "/usr/sbin/scutil";
        case Tool::Tccutil: return "/usr/bin/tccutil";
        case Tool::Umount: return "/sbin/umount";
    }
    // Reached only by a value outside the enumeration, as each case above returns.
    throw std::invalid_argument("unknown tool");
}

}  // namespace

Command program_command(const App& app, Path program, std::vector<std::string> arguments) {
    return {std::move(program), std::move(arguments), app.launch.environment};
}

Command tool_command(const App& app, Tool tool, std::vector<std::string> arguments) {
    const auto path = macos_path(tool);
    const auto& stand_ins = app.config.tools_folder;
    // Only the file name is kept: with a folder /t, /bin/ps becomes /t/ps.
    return program_command(app, stand_ins ? *stand_ins / path.filename() : path, std::move(arguments));
}

}  // namespace vendarilo
