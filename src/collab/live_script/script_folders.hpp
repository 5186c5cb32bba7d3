#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/app.hpp"

// Where Live looks for remote scripts, and what lies there.
namespace vendarilo::collab::live_script {

Path default_user_library(const App& app);

Path remote_scripts(const Path& user_library);
Path installed_script(const Path& user_library);

/// Whether the folder holds a remote script.
bool is_script(const Path& folder);

/// The SCRIPT_VERSION that the script's protocol.py assigns.
std::optional<std::string> version_of(const Path& script);

/// The real folders, not links, whose names begin with the prefix, in order.
std::vector<Path> dirs_starting(const Path& folder, std::string_view prefix);

/// The script folders outside the User Library: those in Live's preferences and those inside Live itself.
std::vector<Path> other_script_folders(const App& app);

/// An early test version of the script went by another name, and would run beside the real one.
std::optional<Path> old_test_script(const Path& folder);

/// Both log what they could not remove. The second also logs what it did remove, and gives back the failures.
void remove_old_test_script(const Path& folder);
std::vector<Path> remove_stray_old_scripts(const std::vector<Path>& folders);

}  // namespace vendarilo::collab::live_script
