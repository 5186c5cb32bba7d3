/*
 * Registers the two commands that report on the live script and install it, both forwarding to the
 * collab code with the shell's one `collab`; a `choose` flag that was not given counts as false.
 */
#include "collab/live_script/script_commands.hpp"

#include "shell/commands.hpp"

namespace vendarilo {

void add_script_commands(Shell& shell) {
    auto& router = shell.router;
    router.async("live_script_status", [&] { return collab::live_script::live_script_status(shell.collab); });
    router.async("install_live_script", takes(optional_text_argument("userLibrary"), optional_flag_argument("choose")),
                 [&](const std::optional<std::string>& library, std::optional<bool> choose) {
                     return collab::live_script::install_live_script(shell.collab, library, choose.value_or(false));
                 });
}

}  // namespace vendarilo
