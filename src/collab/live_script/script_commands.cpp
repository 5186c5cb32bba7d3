/*
 * Joins the saved settings, the folder dialog and the link's snapshot to the installer. The target
 * is the saved library or else the default one, and the source lies among the application's own
 * files. Installing and refreshing use the same staging folder, so both hold `SCRIPT_INSTALLATION`
 * around that work; the status takes no such lock and may see an installation half done.
 */
#include "collab/live_script/script_commands.hpp"

#include "account/settings.hpp"
#include "base/files.hpp"
#include "base/log.hpp"
#include "collab/live_script/script_folders.hpp"
#include "collab/store/paths.hpp"
#include "host/folders.hpp"

namespace vendarilo::collab::live_script {

Path library_dir(App& app) {
    const auto chosen = load_settings(app).collab_user_library;
    return chosen ? Path(*chosen) : default_user_library(app);
}

Path bundled_script(const App& app) {
    const auto program_folder = app.launch.executable.value_or("/").parent_path();
    const auto script = Path("live-script") / product_name;
    const auto in_resources = program_folder.parent_path() / "Resources" / script;
    // A program at X.app/Contents/MacOS/x finds its script under X.app/Contents/Resources. The
    // fallback is not checked here; `install` reports a script that is in neither place.
    return is_script(in_resources) ? in_resources : program_folder / script;
}

Result<> check_user_library(const Path& folder) {
    const auto name = Path(path_key(folder)).filename();
    if (ascii_lower(name.native()) != "user library" || !folder.is_absolute() || !is_folder(folder)) {
        return fail("Choose the folder named User Library in your Ableton folder.");
    }
    return {};
}

ScriptStatus live_script_status(Collab& collab) {
    auto& app = collab.app;
    return status(app, bundled_script(app), library_dir(app), collab.live.snapshot());
}

Result<live_session::InstallAnswer> install_live_script(Collab& collab, const std::optional<std::string>& user_library,
                                                        bool choose) {
    auto& app = collab.app;
    // `choose` wins over `user_library`. With neither, `named` stays empty and the settings are
    // left alone.
    const auto named = choose ? app.dialogs.choose_folder("Choose your Ableton User Library", chooser_start(app))
                              : std::optional<Path>(user_library);
    if (choose && !named) return live_session::NeedsFolder{};
    if (named) {
        // The check comes before the save, so that a wrong folder is not remembered. If the
        // installation then fails, the new choice stays saved and later refreshes use it.
        TRY(check_user_library(*named));
        TRY(update_settings(app, [&](Settings& settings) { settings.collab_user_library = path_text(*named); }));
    }

    const auto library = named ? *named : library_dir(app);
    // Taken after the dialog has closed, so that an open dialog does not hold up a refresh.
    const std::scoped_lock turn(collab.SCRIPT_INSTALLATION);
    if (TRY(install(bundled_script(app), library)) == Outcome::NoUserLibrary) {
        return live_session::NeedsFolder{};
    }
    return live_session::ScriptInstalled{};
}

void refresh_live_script(Collab& collab) {
    collab.app.threads.spawn("the Live script's refresh", [&collab] {
        remove_stray_old_scripts(other_script_folders(collab.app));
        refresh_installed(collab);
    });
}

void refresh_installed(Collab& collab) {
    const auto library = library_dir(collab.app);
    const std::scoped_lock turn(collab.SCRIPT_INSTALLATION);
    const auto updated = refresh(bundled_script(collab.app), library);
    if (!updated) {
        log_line("[install] could not update the Live script: {}", updated.error());
    } else if (*updated) {
        log_line("[install] the Live script was updated");
    }
}

}  // namespace vendarilo::collab::live_script
