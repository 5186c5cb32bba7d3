#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/monitor.hpp"
#include "host/app.hpp"

namespace vendarilo::collab::live_link {

/// Pings the script every five seconds and gives it up after twenty without a pong.
class KeepAlive {
public:
    explicit KeepAlive(App& app) : app_(app) {}

    struct Connection {
        /// Reads until the connection has ended.
        std::function<void()> serve;
        std::function<Result<>(const std::string& id)> ping;

        /// Makes `serve` and a blocked `ping` return. It may be called more than once.
        std::function<void()> hang_up;
    };

    /// Serves the connection on this thread and watches over it until it ends. Stopping the clock ends it too.
    void watch_over(const Connection& connection);

    void note_pong();
    void be_patient(Duration duration);

private:
    struct Pulse {
        bool open = false;
        Instant last_pong;
        Instant patient_until;

        Instant deadline() const;
    };

    void ping_until_closed(const Connection& connection);
    void wait_for_silence();

    App& app_;
    Monitor<Pulse> pulse_;
};

}  // namespace vendarilo::collab::live_link
