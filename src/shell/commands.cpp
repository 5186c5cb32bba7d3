/*
 * Fills the shell's router group by group, and turns work that yields no value into the answer {}
 * or into its error.
 */
#include "shell/commands.hpp"

namespace vendarilo {

void add_all_commands(Shell& shell) {
    add_access_commands(shell);
    add_computer_commands(shell);
    add_drive_commands(shell);
    add_project_commands(shell);
    add_live_commands(shell);
    add_script_commands(shell);
    add_sign_in_commands(shell);
    add_sound_commands(shell);
}

Result<Json> empty_object_after(Result<> work) {
    TRY(std::move(work));
    return Json::object();
}

}  // namespace vendarilo
