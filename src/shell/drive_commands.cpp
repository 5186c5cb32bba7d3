/*
 * Mounts, dismounts and opens the drive at the page's request. A mount checks the sign-in and the
 * folder before it touches the running drive, so a refused request leaves that drive alone. It
 * then stops the drive, stores the new location and starts it again, and waits for the outcome.
 */
#include "account/sign_in.hpp"
#include "base/back_off.hpp"
#include "drive/actions.hpp"
#include "shell/commands.hpp"

namespace vendarilo {
namespace {

constexpr auto settle_limit = 45s;

/// The system may go on showing a drive's files for a moment after it was unmounted.
void await_empty(Clock& clock, const std::string& location) {
    // One check every 200 ms for at most 5 s. When the time runs out, the mount goes on all the
    // same.
    BackOff checks(clock, Schedule::every(200ms).within(5s));
    while (!drive::rclone::validate_location(location) && checks.failed() && checks.wait()) {
    }
}

Result<> outcome_of(const drive::MountState& settled) {
    if (settled.kind == drive::MountState::Mounted || settled.kind == drive::MountState::Unmounted) return {};
    return fail(settled.error_message().value_or("The drive did not start. Try again."));
}

Result<> mount_now(drive::MountManager& drive, std::string_view chosen) {
    auto& app = drive.app;
    const std::string location(trim(chosen));
    if (!counts_as_signed_in(app)) return fail(drive::signed_out_message);

    // Where the drive is now, the files in the folder are the drive's own.
    const bool stays = drive.active_location() == location;
    const auto valid = drive::rclone::validate_location(location);
    // Only NotEmpty is forgiven, and only for the drive's present folder; any other error still
    // refuses the mount.
    const bool holds_the_drive = stays && !valid && valid.error().kind == drive::rclone::LocationError::NotEmpty;
    if (!valid && !holds_the_drive) return fail(valid.error().user_message());

    {
        // Held from the stop to the start, so that no other holder comes in between, but released
        // before the wait, which may take 45 s.
        const std::scoped_lock held(drive.ACTIONS);
        drive.stop({drive::MountState::Unmounted});
        if (stays) await_empty(app.clock, location);
        TRY(update_settings(app, [&](Settings& settings) {
            settings.location = location;
            settings.dismounted = false;
        }));
        drive.start(location);
    }
    // Unmounted counts as success too; a drive that is still connecting at the limit counts as a
    // failure.
    return outcome_of(drive.wait_settled(settle_limit));
}

}  // namespace

void add_drive_commands(Shell& shell) {
    auto& router = shell.router;
    router.async("mount", takes(text_argument("location")),
                 [&](const std::string& location) { return mount_now(shell.drive, location); });
    router.async("dismount", [&] { return dismount(shell.drive); });
    router.async("open_folder", [&] { return open_mounted_folder(shell.drive); });
}

}  // namespace vendarilo
