#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vendarilo::drive {

/// What the drive tells the shell and asks of it. Any thread may call, so only `sign_in_rejected` may wait or call
/// back into the drive.
class DriveListener {
public:
    virtual ~DriveListener() = default;

    virtual void state_changed() = 0;

    /// Nothing takes the notice away.
    virtual void set_limit_notice(std::optional<std::string> notice) = 0;

    /// The start with this generation cannot go on: the service refused the token, or none was stored.
    virtual void sign_in_rejected(std::uint64_t generation, const std::optional<std::string>& token) = 0;

    virtual void open_app() = 0;
    virtual void open_setup() = 0;
};

}  // namespace vendarilo::drive
