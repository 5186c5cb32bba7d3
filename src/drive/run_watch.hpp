#pragma once

#include <cstdint>
#include <optional>

#include "account/sign_in.hpp"
#include "base/back_off.hpp"
#include "drive/mount_manager.hpp"

namespace vendarilo::drive {

/// The pauses after the drive program's failed starts, and after its mount's failed listings: 2, 4, 8, 16 and 32
/// seconds, then a minute each.
Schedule drive_pauses();

/// Follows one process of the drive program: waits for its mount, declares the drive mounted once it can be listed,
/// and starts the watcher of the change feed.
///
/// When the process ends by itself, the answer is how long it had the drive mounted. Nothing means that the start is
/// over: it was stopped, the mount never appeared, or the service rejected the sign-in.
std::optional<Duration> watch_run(MountManager& manager, std::uint64_t generation, const Running& run,
                                  const SignIn& sign_in);

}  // namespace vendarilo::drive
