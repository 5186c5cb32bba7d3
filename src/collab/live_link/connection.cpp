// The link's socket: taking the port, serving one script at a time, and the framing of messages.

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

}  // namespace

void LiveLink::listen(Listener listener) {
    listener_ = std::move(listener);
    app_.threads.spawn("Live link", [this, port = std::make_shared<std::optional<File>>(take_port())] {
        BackOff binds(app_.network_clock, Schedule::every(10s));
        while (!*port && binds.failed() && binds.wait()) *port = take_port();
        if (*port) accept_scripts(**port);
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
    while (!clock.stopped()) {
        clock.wait_for_input(port, "Live to connect");
        const auto socket = accept_connection(port);
        if (!socket) {
            std::ignore = clock.sleep_for(accept_retry);
        } else if (!clock.stopped() && has_local_peer(*socket)) {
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

    auto line = next_line();
    if (line && is_http_request_line(*line)) return;
    for (; line; line = next_line()) {
        const auto message = parse_json(*line);
        if (message && integer_of(member(*message, "v")) == protocol_version && !handle(*message)) return;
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
