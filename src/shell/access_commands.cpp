#include "overlay/mac_access.hpp"
#include "shell/commands.hpp"

namespace vendarilo {

void add_access_commands(Shell& shell) {
    shell.router.sync("access_status", [&] { return mac_access::access_status(shell.app); });
    shell.router.sync("access_ask", [&] { return mac_access::access_ask(shell.app); });
}

}  // namespace vendarilo
