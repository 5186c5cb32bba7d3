/*
 * Keeps one connection to a local port on a thread of its own. keep_connected waits until a
 * connection is wanted, connects, and lets serve read messages until the line ends, then tries
 * again after a pause. `line_` shares the current socket with the threads that send or hang up.
 */
#include "standins/live/app_connection.hpp"

#include "base/json_record.hpp"
#include "base/line_reader.hpp"
#include "base/socket.hpp"

namespace vendarilo::standin {
namespace {

constexpr Duration retry_pause = 100ms;
constexpr std::size_t longest_line = std::size_t{1024} * 1024;

}  // namespace

AppConnection::AppConnection(std::uint16_t port, Handlers handlers) : port_(port), handlers_(std::move(handlers)) {
    threads_.spawn("the stand-in script's connection", [this] { keep_connected(); });
}

void AppConnection::set_wanted(bool wanted) {
    line_.update([&](Line& line) {
        line.wanted = wanted;
        // Shutting the socket down ends the read in serve, which then calls `closed` on its own
        // thread.
        if (!wanted && line.socket) shut_down_socket(*line.socket);
    });
}

void AppConnection::send(std::string_view type, Json fields) {
    fields["v"] = 1;
    fields["type"] = type;
    // The lock keeps the socket from going away during the write, and messages from several
    // threads from mixing.
    const auto line = line_.lock();
    if (line->socket) std::ignore = line->socket->write_all(json_text(fields) + '\n');
}

std::vector<Json> AppConnection::received(std::string_view type) const {
    auto messages = received_.copy();
    std::erase_if(messages, [&](const Json& message) { return text_of(member(message, "type")) != type; });
    return messages;
}

void AppConnection::stop() {
    clock_.stop();
    threads_.join_all();
}

void AppConnection::keep_connected() {
    while (line_.wait(clock_, [](const Line& line) { return line.wanted; })) {
        if (const auto socket = connect_to_port(port_)) serve(*socket);
        if (!clock_.sleep_for(retry_pause)) return;
    }
}

void AppConnection::serve(const File& socket) {
    const StopHook hang_up(clock_, [&] { shut_down_socket(socket); });
    // The wish may have changed while connecting, when set_wanted had no socket to shut down. The
    // lock is released before `opened` runs, because that handler may call send.
    if (const auto line = line_.lock(); line->wanted) {
        line->socket = &socket;
    } else {
        return;
    }
    handlers_.opened();

    LineReader lines(socket, longest_line, InputWait{clock_, "a message from the application"});
    while (const auto line = lines.next().value_or(std::nullopt)) {
        const auto message = parse_json(*line).value_or(nullptr);
        // Handled first and recorded second: whoever finds a message in received() knows that its
        // handler has returned.
        handlers_.message(message);
        received_.lock()->push_back(message);
    }
    // The socket belongs to keep_connected and closes soon after this, so the pointer must go
    // first.
    line_.lock()->socket = nullptr;
    handlers_.closed();
}

}  // namespace vendarilo::standin
