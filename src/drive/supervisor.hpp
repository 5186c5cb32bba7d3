#pragma once

#include <cstdint>
#include <string>

#include "drive/mount_manager.hpp"

namespace vendarilo::drive {

/// The thread of one start. It runs the drive program for the stored sign-in, and again after a growing pause whenever
/// the program ends, until the start is over or another try would be pointless.
void supervise(MountManager& manager, std::uint64_t generation, const std::string& location);

}  // namespace vendarilo::drive
