/*
 * Starts, stops and opens the drive, and saves the user's choice to turn it off or on. The start
 * runs on a thread of its own, which cleans up after the last run before it mounts anything.
 * Toggling and dismounting take the same lock, so their changes to the setting and the drive do
 * not interleave.
 */
#include "drive/actions.hpp"

#include "account/sign_in.hpp"
#include "base/run_program.hpp"
#include "drive/cache.hpp"
#include "drive/rclone/pid_file.hpp"
#include "host/folders.hpp"
#include "host/tools.hpp"

namespace vendarilo::drive {
namespace {

Result<> set_dismounted(App& app, bool dismounted) {
    return update_settings(app, [&](Settings& settings) { settings.dismounted = dismounted; });
}

/// The choice is saved first, so that the settings say so as soon as the state does.
Result<> dismount_held(MountManager& drive) {
    auto saved = set_dismounted(drive.app, true);
    drive.stop({MountState::Unmounted});
    return saved;
}

}  // namespace

std::string default_location(const App& app) {
    return fmt::format("{}/Vendarilo", path_text(home_dir(app).value_or("")));
}

std::string saved_location(App& app) { return load_settings(app).location.value_or(default_location(app)); }

void start_drive(MountManager& drive, bool mount) {
    drive.app.threads.spawn("the drive's start", [&drive, mount] { clean_up_and_mount(drive, mount); });
}

void clean_up_and_mount(MountManager& drive, bool mount) {
    auto& app = drive.app;
    purge_trash(vfs_root(app));
    // The dead mount is cleared at the location read here, while the start below reads it again,
    // as another folder may be chosen during the clean-up.
    const auto last_location = saved_location(app);
    drive.exclusive([&] {
        if (rclone::end_leftover(app, drive.program_id())) clear_dead_mount(app, last_location);
    });
    if (mount && !load_settings(app).dismounted && !drive.active_location()) drive.start(saved_location(app));
}

void toggle_mount(MountManager& drive) {
    // A second click while the first one's stop is under way: the menu had no time to show what the first did.
    const std::unique_lock held(drive.ACTIONS, std::try_to_lock);
    if (!held) return;

    if (drive.state().is_active()) {
        std::ignore = dismount_held(drive);
    } else if (!counts_as_signed_in(drive.app)) {
        drive.listener.open_setup();
    } else if (set_dismounted(drive.app, false)) {
        // Reached only once the choice is saved; otherwise the drive would run now and stay off at
        // the next start.
        drive.start(saved_location(drive.app));
    }
}

Result<> dismount(MountManager& drive) {
    // Waits for an action under way, where `toggle_mount` gives up, so that this request is not
    // dropped.
    const std::scoped_lock held(drive.ACTIONS);
    return dismount_held(drive);
}

Result<> open_mounted_folder(MountManager& drive, std::optional<std::string_view> sub) {
    if (drive.state().kind != MountState::Mounted) return {};

    auto folder = saved_location(drive.app);
    // A location of `/a/b/` and the folder `c` give `/a/b/c`, without a doubled slash.
    if (sub) folder = fmt::format("{}/{}", without_trailing(folder, '/'), *sub);
    if (!runs_successfully(tool_command(drive.app, Tool::Open, {folder}))) return fail("Could not open the folder.");
    return {};
}

}  // namespace vendarilo::drive
