// The link's socket: taking the port, serving one script at a time, and the framing of messages.

#include <algorithm>
#include <array>
#include <memory>

#include "base/back_off.hpp"
#include "base/crash.hpp"
#include "base/line_reader.hpp"
#include "base/log.hpp"
#include "base/socket.hpp"
#include "collab/live_link/live_link.hpp"

namespace vendarilo::collab::live_link {
namespace {

constexpr int protocol_version = 1;
constexpr std::size_t longest_line = std::size_t{1024} * 1024;
constexpr Duration accept_retry = 100ms;

/// Such as "POST /path HTTP/1.1". Any web page can have the browser send a request to this port, and the lines of its
/// body would read as messages.
bool is_http_request_line(std::string_view line) {
    const auto words = split(trim(line), ' ');
    return words.size() >= 3 && words.back().starts_with("HTTP/") && !words.front().starts_with('{');
}

/// Two reports of a change to the same set, after which the link is as after the later one alone.
bool is_same_change(const Json& message, const std::optional<Json>& next) {
    const auto& type = member(message, "type");
    return next && type == "set_changed" && member(*next, "type") == type &&
           member(*next, "set") == member(message, "set");
}

}  // namespace

void LiveLink::listen(Listener listener) {
    listener_ = std::move(listener);
    app_.threads.spawn("Live link", [this, port = std::make_shared<std::optional<File>>(take_port())] {
        BackOff binds(app_.network_clock, Schedule::every(10s));
        while (true) {
            while (!*port && binds.failed() && binds.wait()) *port = take_port();
            if (!*port) return;
            accept_scripts(**port);
            if (app_.network_clock.stopped()) return;
            // The socket broke: the port is taken anew.
            port->reset();
            *port = take_port();
        }
    });
}

std::optional<File> LiveLink::take_port() {
    const auto wanted = app_.config.live_link_port;
    auto socket = listen_on_port(wanted);
    if (!socket) {
        log_line("[live] cannot listen on {} ({}); trying again in 10 s", fmt::format("127.0.0.1:{}", wanted),
                 socket.error().message);
        return std::nullopt;
    }
    inner_.lock()->port = port_of(*socket).value_or(wanted);
    return std::move(*socket);
}

void LiveLink::accept_scripts(const File& port) {
    auto& clock = app_.network_clock;
    const StopHook wake(clock, [number = *this->port()] { std::ignore = connect_to_port(number); });
    // A connection that cannot be taken, say for want of descriptors, stays in the queue and keeps the port readable.
    BackOff accepts(clock, Schedule::every(accept_retry));
    while (!clock.stopped()) {
        clock.wait_for_input(port, "Live to connect");
        const auto socket = accept_connection(port);
        if (!socket) {
            if (std::ranges::count(std::array{EBADF, EINVAL, ENOTSOCK, EOPNOTSUPP}, socket.error().code) != 0) return;
            if (accepts.failed()) std::ignore = accepts.wait();
            continue;
        }
        accepts.succeeded();
        if (!clock.stopped() && has_local_peer(*socket)) {
            run_catching("Live link connection", [&] { serve_connection(*socket); });
        }
    }
}

void LiveLink::serve_connection(const File& socket) {
    writer_.exchange(&socket);
    const ScopeExit disconnect([&] {
        writer_.exchange(nullptr);
        inner_.update([](Inner& inner) {
            inner.connected = false;
            inner.greeted = false;
            inner.playing.reset();
        });
        announce_change();
    });
    keep_alive_.watch_over({.serve = [&] { read_messages(socket); },
                            .ping = [&](const std::string& id) { return send("ping", {{"id", id}}); },
                            .hang_up = [&] { shut_down_socket(socket); }});
}

void LiveLink::read_messages(const File& socket) {
    LineReader lines(socket, longest_line, InputWait{app_.network_clock, "a line from Live"});
    const auto next_line = [&] { return lines.next().value_or(std::nullopt); };
    const auto message_of = [](std::string_view line) -> std::optional<Json> {
        auto message = parse_json(line);
        if (!message || integer_of(member(*message, "v")) != protocol_version) return std::nullopt;
        return std::move(*message);
    };

    auto line = next_line();
    if (line && is_http_request_line(*line)) return;

    // A script may report the same change over and over, faster than the reports can be handled, and the pongs behind
    // them would come too late. Of a run of such reports that has arrived, only the last counts, and a line that
    // repeats one known to be such a report is not read again.
    std::string repeated;
    for (; line; line = next_line()) {
        const auto next = lines.arrived_line();
        if (next && *next == *line && *line == repeated) continue;
        const auto message = message_of(*line);
        if (!message) continue;
        if (next && is_same_change(*message, message_of(*next))) {
            repeated = *line;
            continue;
        }
        if (!handle(*message)) return;
    }
}

Result<> LiveLink::send(std::string_view type, Json fields) {
    fields["v"] = protocol_version;
    fields["type"] = type;
    const auto line = json_text(fields) + '\n';

    const auto socket = writer_.lock();
    if (*socket == nullptr) return fail("Live is not connected.");
    if (const auto written = (*socket)->write_all(line); !written) {
        return fail("Could not send to Live: {}", written.error().message);
    }
    return {};
}

}  // namespace vendarilo::collab::live_link
