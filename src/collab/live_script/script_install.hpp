#pragma once

#include <optional>
#include <string>
#include <vector>

#include "collab/live_link/snapshot.hpp"
#include "host/app.hpp"

// Putting the application's copy of the remote script into the user's Ableton User Library. Installations share a
// staging folder, so callers take turns.
namespace vendarilo::collab::live_script {

struct ScriptStatus {
    bool installed = false;
    std::optional<std::string> installed_version;
    std::optional<std::string> bundled_version;
    bool connected = false;
    std::optional<std::string> connected_version;
    std::string user_library;
    bool old_test_script = false;

    static auto json_fields() {
        return fields(
            field("installed", &ScriptStatus::installed), field("installedVersion", &ScriptStatus::installed_version),
            field("bundledVersion", &ScriptStatus::bundled_version), field("connected", &ScriptStatus::connected),
            field("connectedVersion", &ScriptStatus::connected_version),
            field("userLibrary", &ScriptStatus::user_library), field("oldTestScript", &ScriptStatus::old_test_script));
    }
};

ScriptStatus status(const App& app, const Path& bundled, const Path& user_library, const live_link::Snapshot& link);

/// Looks for an old test script in the User Library and in `other_folders`.
ScriptStatus status_with(const Path& bundled, const Path& user_library, const live_link::Snapshot& link,
                         const std::vector<Path>& other_folders);

enum class Outcome { Installed, NoUserLibrary };

/// Whatever fails, the installed folder and the user's config.json in it are still there afterwards.
Result<Outcome> install(const Path& bundled, const Path& user_library);

/// Replaces an outdated script or an old test script, and answers whether it did. It never installs afresh.
Result<bool> refresh(const Path& bundled, const Path& user_library);

/// Copies over whatever is at `to`, leaving out Python's caches and every config.json.
Result<> copy_tree(const Path& from, const Path& to);

}  // namespace vendarilo::collab::live_script
