#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shell/shell.hpp"

// The two ways in which a sign-in ends. Both wait for the drive to stop.
namespace vendarilo {

/// The user signs this computer out. The drive stays off until it is mounted again.
Result<> sign_out_device(Shell& shell);

/// The service rejected the token with which that start of the drive ran, or it found none. Nothing happens if the
/// start is over; a token that was stored since is kept and tried.
void signed_out(Shell& shell, std::uint64_t generation, const std::optional<std::string>& rejected_token);

}  // namespace vendarilo
