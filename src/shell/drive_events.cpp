/*
 * Passes each of the drive's events on to the shell's tray, window or sign-out code, and keeps no
 * state of its own.
 */
#include "shell/drive_events.hpp"

#include "shell/sign_out.hpp"
#include "shell/window.hpp"

namespace vendarilo {

void DriveEvents::state_changed() { shell_.tray.refresh(); }

void DriveEvents::set_limit_notice(std::optional<std::string> notice) { shell_.tray.set_limit_notice(notice); }

void DriveEvents::sign_in_rejected(std::uint64_t generation, const std::optional<std::string>& token) {
    signed_out(shell_, generation, token);
}

// The namespace is spelled out because the plain name would find this member instead of the free
// function.
void DriveEvents::open_app() { vendarilo::open_app(shell_); }

void DriveEvents::open_setup() { vendarilo::open_setup(shell_); }

}  // namespace vendarilo
