#pragma once

#include <optional>

#include "base/path.hpp"
#include "host/app.hpp"

// The application's own folders, laid out under HOME as on macOS on every system. Without a home folder they lie in
// "Vendarilo" under the temporary folder. None of these creates anything.
namespace vendarilo {

std::optional<Path> home_dir(const App& app);

Path config_dir(const App& app);
Path data_dir(const App& app);
Path cache_dir(const App& app);

/// The system's temporary folder.
Path temp_dir(const App& app);

}  // namespace vendarilo
