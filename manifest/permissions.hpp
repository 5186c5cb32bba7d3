#pragma once

#include <array>
#include <string_view>

// All that a page may call, and only a page of the service's origin in the main window.
namespace vendarilo::manifest {

inline constexpr std::string_view listen_command = "plugin:event|listen";
inline constexpr std::string_view unlisten_command = "plugin:event|unlisten";

/// In the order in which `desktop_info` lists them.
inline constexpr auto page_commands = std::to_array<std::string_view>({
    "desktop_info",
    "save_device_token",
    "choose_location",
    "mount",
    "dismount",
    "set_autostart",
    "open_folder",
    "sign_out_device",
    "live_script_status",
    "install_live_script",
    "access_status",
    "access_ask",
    "check_for_updates",
    "collab_live",
    "collab_local",
    "collab_create",
    "collab_choose_set",
    "collab_open",
    "collab_get_changes",
    "collab_resolve",
    "collab_undo_merge",
    "collab_share",
    "collab_send_for_review",
    "collab_review_open",
    "collab_review_accept",
    "collab_review_close",
    "collab_open_my_set",
    "collab_open_version",
    "set_panel_mode",
    "autosave_status",
    "set_autosave",
    "collab_live_join",
    "collab_live_leave",
    "collab_live_session",
    "collab_live_follow",
    "collab_live_check",
    "collab_live_pointers",
    "collab_save_version",
    "collab_sound_share",
    "collab_sound_stop",
    "collab_sound_use",
    "collab_kept_list",
    "collab_kept_open",
    "set_crash_reports",
});

}  // namespace vendarilo::manifest
