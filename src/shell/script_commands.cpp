#include "collab/live_session/script_commands.hpp"

#include "shell/commands.hpp"

namespace vendarilo::commands {

void add_script_commands(Shell& shell) {
    auto& router = shell.router;
    router.async("live_script_status", [&] { return collab::commands::live_script_status(shell.collab); });
    router.async("install_live_script", takes(arg::optional_text("userLibrary"), arg::optional_flag("choose")),
                 [&](const std::optional<std::string>& library, std::optional<bool> choose) {
                     return collab::commands::install_live_script(shell.collab, library, choose.value_or(false));
                 });
}

}  // namespace vendarilo::commands
