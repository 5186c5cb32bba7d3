#pragma once

#include <string>
#include <string_view>

#include "host/app.hpp"
#include "shell/updater/release.hpp"

namespace vendarilo::updater {

/// False only for a copy that macOS has translocated or that lies on a read-only volume.
bool can_update_itself(const App& app);

/// Checks the signature, unpacks the package beside the running bundle and swaps the two in one step. Whatever fails,
/// the old application stays whole.
Result<> install(const App& app, const Release& release, std::string_view package);

/// What the user can do after a failed installation.
std::string install_hint(const App& app);

}  // namespace vendarilo::updater
