#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/file.hpp"
#include "base/json.hpp"
#include "base/monitor.hpp"
#include "base/threads.hpp"

namespace vendarilo::standin {

/// The remote script's connection to the application. While it is wanted, it comes back whenever it is lost.
class AppConnection {
public:
    /// All three run on the connection's own thread.
    struct Handlers {
        std::function<void()> opened;
        std::function<void(const Json&)> message;
        std::function<void()> closed;
    };

    AppConnection(std::uint16_t port, Handlers handlers);
    ~AppConnection() { stop(); }

    void set_wanted(bool wanted);

    /// For the next connection.
    void set_port(std::uint16_t port) { port_ = port; }

    /// Sends `fields` as a message of this type. Without a connection it is lost.
    void send(std::string_view type, Json fields = Json::object());

    /// The application's messages of this type so far, oldest first.
    std::vector<Json> received(std::string_view type) const;

    /// Once it returns, no handler runs any more.
    void stop();

    /// Where the connection's thread waits, for a test that wants to know whether it can still move.
    const Threads& threads() const { return threads_; }
    const Clock& clock() const { return clock_; }

private:
    struct Line {
        bool wanted = false;
        const File* socket = nullptr;
    };

    void keep_connected();
    void serve(const File& socket);

    std::atomic<std::uint16_t> port_;
    Handlers handlers_;
    Monitor<Line> line_;
    Guarded<std::vector<Json>> received_;
    Clock clock_;
    Threads threads_;
};

}  // namespace vendarilo::standin
