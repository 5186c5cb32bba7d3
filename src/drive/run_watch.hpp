#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "account/sign_in.hpp"
#include "base/back_off.hpp"
#include "drive/mount_manager.hpp"

namespace vendarilo::drive {

/// The pauses after the drive program's failed starts, and after its mount's failed listings: 2, 4, 8, 16 and 32
/// seconds, then a minute each.
Schedule drive_pauses();

/// How a process of the drive program ended.
struct RunEnd {
    enum Kind {
        /// The start is over: it was stopped, the mount never appeared, or the service rejected the sign-in.
        Over,
        /// By itself.
        Exited,
        /// Its mount never appeared, and its log names copies in its cache that it failed to use. It still runs.
        StuckOnCache,
    };

    Kind kind = Over;

    /// For a process that exited: how long it had the drive mounted.
    Duration mounted_for{};

    /// For one stuck on its cache: the files, as paths in the drive.
    std::vector<std::string> stuck;
};

/// Follows one process of the drive program: waits for its mount, declares the drive mounted once it can be listed,
/// and starts the watcher of the change feed and the write-back of the copies that wait.
RunEnd watch_run(MountManager& manager, std::uint64_t generation, const Running& run, const SignIn& sign_in);

}  // namespace vendarilo::drive
