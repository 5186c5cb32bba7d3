#pragma once

#include <cstdint>

#include "account/sign_in.hpp"
#include "drive/mount_manager.hpp"

namespace vendarilo::drive {

/// The mounted process that a watcher serves.
struct Subject {
    std::uint64_t generation = 0;
    std::uint64_t run_id = 0;
    SignIn sign_in;
    rclone::Rc rc;
};

/// Starts a thread that polls the service's change feed for as long as that process is the mounted one. It has the
/// program forget the folders that changed, and keeps the drive's note on whether the service can be reached.
void spawn_watcher(MountManager& manager, Subject subject);

}  // namespace vendarilo::drive
