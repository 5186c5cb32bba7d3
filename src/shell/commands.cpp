#include "shell/commands.hpp"

namespace vendarilo::commands {

void add_all(Shell& shell) {
    add_computer_commands(shell);
    add_project_commands(shell);
    add_sign_in_commands(shell);
    add_sound_commands(shell);
}

}  // namespace vendarilo::commands
