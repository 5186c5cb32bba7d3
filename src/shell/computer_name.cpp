/*
 * Keeps the last name that scutil printed and runs the tool again once that is 60 seconds old.
 */
#include "shell/computer_name.hpp"

#include "base/run_program.hpp"
#include "host/tools.hpp"

namespace vendarilo {
namespace {

constexpr Duration kept_for = 60s;

std::string read_name(const App& app) {
    const auto answer = run_program(tool_command(app, Tool::Scutil, {"--get", "ComputerName"}));
    const auto printed = answer ? utf8_lossy(answer->output) : "";
    const auto name = trim(printed);
    // A failed run and blank output both give the fallback, which is then kept for the minute like
    // a real name.
    return std::string(name.empty() ? "This computer" : name);
}

}  // namespace

std::string ComputerName::get() {
    const auto now = app_.clock.now();
    if (!last_ || now - last_->at >= kept_for) last_ = Reading{read_name(app_), now};
    return last_->name;
}

}  // namespace vendarilo
