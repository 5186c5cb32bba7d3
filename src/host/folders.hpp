#pragma once

#include <optional>

#include "base/path.hpp"
#include "host/app.hpp"

// The application's own folders, laid out under HOME as on macOS on every system. Without a home folder they lie in
// "Vendarilo" under the temporary folder. None of these creates anything.
namespace vendarilo {

std::optional<Path> home_dir(const App& app);

Path config_dir(const App& app);

/// The configuration folder in the home folder, without the fallback; none when there is no home folder.
std::optional<Path> home_config_dir(const App& app);
Path data_dir(const App& app);
Path cache_dir(const App& app);

/// Where a file or folder chooser opens: the Music folder, else the home folder, since the process's working folder
/// means nothing to the person.
Path chooser_start(const App& app);

/// The system's temporary folder.
Path temp_dir(const App& app);

}  // namespace vendarilo
