#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/clock.hpp"
#include "base/json.hpp"

namespace vendarilo::drive::rclone {

/// The remote control of one drive program, on the loopback address. Its password is never stored.
struct Rc {
    static constexpr const char* user = "vendarilo";

    std::uint16_t port = 0;
    std::string password;

    /// With a free port and a new password.
    static Result<Rc> make();

    /// Gives up after 5 s on that clock.
    Result<> call(Clock& clock, std::string_view path, const Json& body) const;
};

}  // namespace vendarilo::drive::rclone
