/*
 * Registers two commands whose handlers capture the shell by reference, so it must outlive their
 * use.
 */
#include "overlay/mac_access.hpp"
#include "shell/commands.hpp"

namespace vendarilo {

void add_access_commands(Shell& shell) {
    shell.router.sync("access_status", [&] { return overlay::access_status(shell.app); });
    shell.router.sync("access_ask", [&] { return overlay::access_ask(shell.app); });
}

}  // namespace vendarilo
