#pragma once

#include <optional>
#include <string>

namespace vendarilo::drive {

/// The drive as the tray and the page show it.
struct MountState {
    enum Kind { Unmounted, Connecting, Mounted, Failed, SignedOut };

    Kind kind = Unmounted;

    /// What holds up a connecting or mounted drive, if anything; for a failed one, why it failed.
    std::optional<std::string> note;

    /// Connecting or mounted.
    bool is_active() const { return kind == Connecting || kind == Mounted; }

    /// There is something to tell whoever waits for the drive: it is no longer connecting, or has a note.
    bool is_settled() const { return kind != Connecting || note; }

    std::string tray_status(bool signed_in) const;
    std::optional<std::string> error_message() const;

    bool operator==(const MountState&) const = default;
};

inline constexpr const char* unreachable_note = "Cannot reach Vendarilo. Retrying.";
inline constexpr const char* blocked_note = "Vendarilo's server blocked the drive. Try again later.";
inline constexpr const char* signed_out_message = "This computer was signed out. Sign in again.";
inline constexpr const char* did_not_start_message = "The drive did not start. Try again, or restart Vendarilo.";

}  // namespace vendarilo::drive
