/*
 * Chooses the words for a state; a note comes first in the tray, while the error message of a
 * signed-out drive is fixed.
 */
#include "drive/mount_state.hpp"

namespace vendarilo::drive {

std::string MountState::tray_status(bool signed_in) const {
    if (note) return *note;
    if (kind == Connecting) return "Connecting…";
    if (kind == Mounted) return "Mounted";
    return kind == Unmounted && signed_in ? "Not mounted" : "Signed out";
}

std::optional<std::string> MountState::error_message() const {
    if (kind == SignedOut) return signed_out_message;
    return note;
}

}  // namespace vendarilo::drive
