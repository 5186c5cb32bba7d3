/*
 * Derives each path afresh from the environment captured at launch, so HOME and TMPDIR decide
 * everything. Only the chooser's check for a Music folder looks at the disk.
 */
#include "host/folders.hpp"

#include "base/files.hpp"

namespace vendarilo {
namespace {

std::optional<Path> folder_in_variable(const App& app, std::string_view name) {
    // A variable that is set but empty counts as missing, so the callers take their fallbacks.
    const auto folder = app.launch.variable(name);
    if (!folder || folder->empty()) return std::nullopt;
    return *folder;
}

std::optional<Path> home_library_folder(const App& app, std::string_view kind) {
    const auto home = home_dir(app);
    if (!home) return std::nullopt;
    return *home / "Library" / kind / bundle_identifier;
}

Path library_folder(const App& app, std::string_view kind) {
    // With HOME=/Users/a, "Caches" gives /Users/a/Library/Caches/ and the bundle identifier.
    // Without a home the kind is dropped, so configuration and cache share one folder.
    return home_library_folder(app, kind).value_or(temp_dir(app) / product_name);
}

}  // namespace

std::optional<Path> home_dir(const App& app) { return folder_in_variable(app, "HOME"); }

Path config_dir(const App& app) { return library_folder(app, "Application Support"); }

std::optional<Path> home_config_dir(const App& app) { return home_library_folder(app, "Application Support"); }

Path data_dir(const App& app) { return config_dir(app); }

Path cache_dir(const App& app) { return library_folder(app, "Caches"); }

Path chooser_start(const App& app) {
    const auto home = home_dir(app);
    if (!home) return temp_dir(app);
    return is_folder(*home / "Music") ? *home / "Music" : *home;
}

Path temp_dir(const App& app) { return folder_in_variable(app, "TMPDIR").value_or("/tmp"); }

}  // namespace vendarilo
