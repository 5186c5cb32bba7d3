/*
 * Runs rclone as a child process and passes HTTP requests on to it. The constructor starts it,
 * reads its log until both ports are known, and leaves the rest of the log to a thread. After
 * that, forward makes two exchanges, each on its own connection: one has rclone forget its cached
 * listings, the other carries the caller's request. An exchange that cannot connect or write
 * becomes a 502.
 */
#include "standins/service/webdav_server.hpp"

#include <array>
#include <stdexcept>

#include "base/digest.hpp"
#include "base/line_reader.hpp"
#include "base/socket.hpp"
#include "base/text.hpp"

namespace vendarilo::standin {
namespace {

// Port 0 lets the system pick a free port for each of the two listeners. The log is then the place
// to learn which, hence the pipe on the error stream.
std::unique_ptr<Child> spawn_rclone(const Path& folder, const std::string& base_path, const std::string& password) {
    // Its listings are kept until the next request forgets them. Kept for no time at all, each entry of a listing
    // would list its folder again, which takes seconds for a folder of a thousand entries.
    auto child =
        Child::spawn({.program = "/usr/bin/env",
                      .arguments = {"rclone", "serve", "webdav", folder, "--baseurl", base_path, "--addr",
                                    "127.0.0.1:0", "--dir-cache-time", "1000h", "--rc", "--rc-addr", "127.0.0.1:0",
                                    "--rc-user", "standin", "--rc-pass", password, "--config", ""},
                      .errors = Stream::Pipe});
    if (!child) throw std::runtime_error("Could not start rclone: " + child.error().message);
    return std::move(*child);
}

// Zero means that the port has not been announced yet.
struct Ports {
    std::uint16_t webdav = 0;
    std::uint16_t remote_control = 0;
};

/// The port that follows `mark` in the line, if the line holds it.
std::optional<std::uint16_t> port_after(std::string_view line, std::string_view mark) {
    const auto at = line.find(mark);
    if (at == std::string_view::npos) return std::nullopt;
    // stoi stops at the first character that is no digit, so "43210/]" after the mark gives 43210.
    return static_cast<std::uint16_t>(std::stoi(std::string(line.substr(at + mark.size()))));
}

Ports announced_ports(const File& log) {
    LineReader lines(log, 4096);
    std::string said;
    Ports ports;
    // A failed read ends the loop just as the end of the log does. Either way rclone has not
    // announced both ports, and what it said goes into the exception. The two announcements may
    // come in either order.
    while (const auto line = lines.next().value_or(std::nullopt)) {
        said += *line;
        if (const auto port = port_after(*line, "remote control on http://127.0.0.1:")) ports.remote_control = *port;
        if (const auto port = port_after(*line, "WebDav Server started on http://127.0.0.1:")) ports.webdav = *port;
        if (ports.webdav != 0 && ports.remote_control != 0) return ports;
    }
    throw std::runtime_error("rclone serves no WebDAV: " + said);
}

std::string random_password() {
    const auto bytes = random_bytes(16);
    if (!bytes) throw std::runtime_error("There is no entropy for a password.");
    // 16 bytes become 32 hex digits, which need no escaping as an argument or in the Basic pair.
    return hex(*bytes);
}

// Reads until the other side closes. A failed read ends it too, and the caller gets what had
// arrived by then.
std::string read_to_end(const File& source) {
    std::string all;
    std::array<char, 16384> buffer{};
    while (true) {
        const auto bytes = source.read(buffer).value_or("");
        if (bytes.empty()) return all;
        all += bytes;
    }
}

/// In HTTP/1.0, so that the answer comes unchunked and ends with its connection.
std::string request_head(const Request& request) {
    auto headers = request.headers;
    // The body is already here in full, so content-length alone must describe it. A
    // transfer-encoding left in would announce chunks that the body does not have.
    for (const auto* const name : {"connection", "expect", "transfer-encoding"}) headers.erase(name);
    headers["content-length"] = std::to_string(request.body.size());

    auto head = fmt::format("{} {} HTTP/1.0\r\n", request.method, request.target);
    for (const auto& [name, value] : headers) head += fmt::format("{}: {}\r\n", name, value);
    return head + "\r\n";
}

Response parse_answer(std::string_view answer) {
    const auto head_end = answer.find("\r\n\r\n");
    if (head_end == std::string_view::npos) return {.status = 502};

    // Splitting at '\n' leaves a '\r' at the end of lines, which trim takes off the header values.
    // The status is the second word: "HTTP/1.0 207 Multi-Status" gives 207.
    const auto lines = split(answer.substr(0, head_end), '\n');
    Response response{.status = parse_integer<int>(split(lines.front(), ' ').at(1)).value_or(502),
                      .body = std::string(answer.substr(head_end + 4))};
    for (const auto line : std::span(lines).subspan(1)) {
        const auto colon = line.find(':');
        response.headers.emplace(line.substr(0, colon), trim(line.substr(colon + 1)));
    }
    return response;
}

Response exchange(std::uint16_t port, const Request& request) {
    const auto socket = connect_to_port(port);
    if (!socket || !socket->write_all(request_head(request) + request.body)) return {.status = 502};
    return parse_answer(read_to_end(*socket));
}

}  // namespace

WebDavServer::WebDavServer(const Path& folder, const std::string& base_path) : password_(random_password()) {
    child_ = spawn_rclone(folder, base_path, password_);
    const auto ports = announced_ports(child_->errors());
    port_ = ports.webdav;
    remote_control_port_ = ports.remote_control;
    // Somebody has to go on reading, or the pipe fills up and rclone blocks while writing its log.
    // The thread starts only after announced_ports is done, since both read the same pipe.
    threads_.spawn("draining a WebDAV server's log", [this] { read_to_end(child_->errors()); });
}

Response WebDavServer::forward(const Request& request) const {
    // So that what a test wrote straight into the folder shows at once.
    if (exchange(remote_control_port_, {.method = "POST",
                                        .target = "/vfs/forget",
                                        .headers = {{"authorization", "Basic " + base64("standin:" + password_)}}})
            .status != 200) {
        // If the listings could not be forgotten, the request is not sent at all, because its
        // answer might show an outdated folder.
        return {.status = 502};
    }
    return exchange(port_, request);
}

}  // namespace vendarilo::standin
