#pragma once

#include "shell/shell.hpp"

// The page's commands. Each group lies in a file of its own, <group>_commands.cpp.
namespace vendarilo {

/// Puts every group in the shell's router.
void add_all_commands(Shell& shell);

void add_access_commands(Shell& shell);
void add_computer_commands(Shell& shell);
void add_drive_commands(Shell& shell);
void add_project_commands(Shell& shell);
void add_live_commands(Shell& shell);
void add_script_commands(Shell& shell);
void add_sign_in_commands(Shell& shell);
void add_sound_commands(Shell& shell);

/// For the commands that answer {} when their work succeeds.
Result<Json> empty_object_after(Result<> work);

}  // namespace vendarilo
