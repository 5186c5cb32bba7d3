#pragma once

#include <functional>
#include <optional>

#include "overlay/live_window.hpp"
#include "overlay/looker.hpp"
#include "overlay/pointer.hpp"

namespace vendarilo::overlay {

/// Hands a pointer object to the Live script, if one is connected.
using SendPointer = std::function<void(const Json& ptr)>;

/// Tells the others where this user's mouse is: whenever that changes, and every 5 s so that it does not expire.
class OwnPointer {
public:
    OwnPointer(App& app, SendPointer send) : app_(app), send_(std::move(send)), looker_(app.clock) {}

    void report(const std::optional<LiveWindow>& window);

    /// The next report is sent whatever it says.
    void forget_last() { last_.reset(); }

private:
    struct Sent {
        Json ptr;
        Instant at;
    };

    Json sample(const std::optional<LiveWindow>& window);

    App& app_;
    SendPointer send_;
    Looker looker_;
    std::optional<Sent> last_;
};

}  // namespace vendarilo::overlay
