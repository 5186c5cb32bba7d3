#pragma once

#include <optional>
#include <string>

#include "collab/live_script/script_install.hpp"
#include "collab/live_session/page_answers.hpp"
#include "collab/state/collab.hpp"

namespace vendarilo::collab::live_script {

/// The User Library that the user chose, or else Live's default one.
Path library_dir(App& app);

/// In the bundle's resources; outside a bundle, beside the program.
Path bundled_script(const App& app);

Result<> check_user_library(const Path& folder);

ScriptStatus live_script_status(Collab& collab);

/// Installs into the folder that the user picks (`choose`), the one given, or the one in use; the first two are
/// remembered.
Result<live_session::InstallAnswer> install_live_script(Collab& collab, const std::optional<std::string>& user_library,
                                                        bool choose);

/// At start, on a thread of its own: clears old test scripts away, then `refresh_installed`.
void refresh_live_script(Collab& collab);

/// Brings an installed script up to date and logs the outcome.
void refresh_installed(Collab& collab);

}  // namespace vendarilo::collab::live_script
