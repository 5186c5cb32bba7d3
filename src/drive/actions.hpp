#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "drive/mount_manager.hpp"

// What the application and the user do with the drive. The setting `dismounted` records that the user turned it off,
// so that the next start of the application leaves it off.
namespace vendarilo::drive {

std::string default_location(const App& app);

/// The folder that the user chose, or the default.
std::string saved_location(App& app);

/// At the application's start, on a thread of its own: clears away what the last run left behind, then mounts the
/// drive if the start decided so, as it does when somebody is signed in and has not turned the drive off.
///
/// The decision is not made again after the clean-up, which takes seconds: on a first start the page may store a
/// sign-in meanwhile, and the drive must wait for the folder that the page then chooses. Only a dismount meanwhile
/// still counts.
void start_drive(MountManager& drive, bool mount);

/// What `start_drive` runs. A drive that this run has started already is left as it is.
void clean_up_and_mount(MountManager& drive, bool mount);

/// Turns an active drive off and any other on; without a sign-in it opens the setup page. It waits for a stop, and
/// does nothing while another action of the user's is under way.
void toggle_mount(MountManager& drive);

/// The drive is stopped even when the choice cannot be saved.
Result<> dismount(MountManager& drive);

/// Shows the drive, or a folder at its top, in the file browser. Does nothing unless the drive is mounted.
Result<> open_mounted_folder(MountManager& drive, std::optional<std::string_view> sub = std::nullopt);

}  // namespace vendarilo::drive
