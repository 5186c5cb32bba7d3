#pragma once

#include <optional>
#include <span>
#include <string>

#include "base/clock.hpp"
#include "base/file.hpp"
#include "standins/service/http_message.hpp"

// HTTP/1.1 as bytes on a socket.
namespace vendarilo::standin {

class RequestReader {
public:
    /// Each read that has to wait for bytes first waits through `waits`, when given.
    explicit RequestReader(const File& socket, std::optional<InputWait> waits = std::nullopt)
        : socket_(socket), waits_(std::move(waits)) {}

    /// Nothing when the connection has ended or what came is no request.
    std::optional<Request> next();

private:
    std::optional<std::string> line();
    bool read_headers(Request& request);
    bool read_body(Request& request);
    bool read_chunks(std::string& body);
    bool append_bytes(std::string& body, std::size_t count);

    /// Some bytes into `buffer`; nothing at the end of the connection or after a failure.
    std::string_view read_some(std::span<char> buffer);

    const File& socket_;
    std::optional<InputWait> waits_;
    std::string unread_;
};

/// The status line and the headers, up to the empty line.
std::string response_head(const Response& response, std::size_t body_size);

}  // namespace vendarilo::standin
