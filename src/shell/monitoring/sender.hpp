#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "base/monitor.hpp"
#include "host/app.hpp"

namespace vendarilo::monitoring {

/// Where reports go, as a DSN of the form https://key@host/project names it.
struct Destination {
    std::string envelope_url;
    std::string public_key;

    static std::optional<Destination> parse(std::string_view dsn);
};

/// Delivers reports on a thread of its own. Nobody waits for the network, and a report that cannot be delivered is
/// dropped, as is every report when the DSN does not name a destination.
class Sender {
public:
    static constexpr std::size_t most_waiting = 30;

    /// The DSN is read on that thread too, since reading an address needs libcurl, which the start does not wait for.
    Sender(App& app, std::string dsn);

    /// Queues one item of the given type, such as "event", unless the queue is full.
    void send(std::string_view type, const Json& item);

    void drop_waiting();

    /// Returns when nothing is left to deliver, or after `limit`.
    void flush(Duration limit);

private:
    struct Queue {
        std::deque<std::string> envelopes;
        bool delivering = false;
    };

    void deliver_forever();
    std::optional<std::string> take_next();

    App& app_;
    std::string dsn_;
    Monitor<Queue> queue_;
};

}  // namespace vendarilo::monitoring
