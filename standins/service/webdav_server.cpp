#include "standins/service/webdav_server.hpp"

#include <array>
#include <stdexcept>

#include "base/line_reader.hpp"
#include "base/socket.hpp"
#include "base/text.hpp"

namespace vendarilo::standin {
namespace {

std::unique_ptr<Child> spawn_rclone(const Path& folder, const std::string& base_path) {
    // Without a cache of listings, it shows at once what a test writes into the folder.
    auto child = Child::spawn({.program = "/usr/bin/env",
                               .arguments = {"rclone", "serve", "webdav", folder, "--baseurl", base_path, "--addr",
                                             "127.0.0.1:0", "--dir-cache-time", "0s", "--config", ""},
                               .errors = Stream::Pipe});
    if (!child) throw std::runtime_error("Could not start rclone: " + child.error().message);
    return std::move(*child);
}

std::uint16_t announced_port(const File& log) {
    constexpr std::string_view mark = "http://127.0.0.1:";
    LineReader lines(log, 4096);
    std::string said;
    while (const auto line = lines.next().value_or(std::nullopt)) {
        said += *line;
        const auto at = line->find(mark);
        if (at != std::string::npos) return static_cast<std::uint16_t>(std::stoi(line->substr(at + mark.size())));
    }
    throw std::runtime_error("rclone serves no WebDAV: " + said);
}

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
    for (const auto* const name : {"connection", "expect", "transfer-encoding"}) headers.erase(name);
    headers["content-length"] = std::to_string(request.body.size());

    auto head = fmt::format("{} {} HTTP/1.0\r\n", request.method, request.target);
    for (const auto& [name, value] : headers) head += fmt::format("{}: {}\r\n", name, value);
    return head + "\r\n";
}

Response parse_answer(std::string_view answer) {
    const auto head_end = answer.find("\r\n\r\n");
    if (head_end == std::string_view::npos) return {.status = 502};

    const auto lines = split(answer.substr(0, head_end), '\n');
    Response response{.status = parse_integer<int>(split(lines.front(), ' ').at(1)).value_or(502),
                      .body = std::string(answer.substr(head_end + 4))};
    for (const auto line : std::span(lines).subspan(1)) {
        const auto colon = line.find(':');
        response.headers.emplace(line.substr(0, colon), trim(line.substr(colon + 1)));
    }
    return response;
}

}  // namespace

WebDavServer::WebDavServer(const Path& folder, const std::string& base_path)
    : child_(spawn_rclone(folder, base_path)), port_(announced_port(child_->errors())) {
    threads_.spawn("draining a WebDAV server's log", [this] { read_to_end(child_->errors()); });
}

Response WebDavServer::forward(const Request& request) const {
    const auto socket = loopback::connect(port_);
    if (!socket || !socket->write_all(request_head(request) + request.body)) return {.status = 502};
    return parse_answer(read_to_end(*socket));
}

}  // namespace vendarilo::standin
