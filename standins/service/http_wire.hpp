#pragma once

#include <optional>
#include <string>

#include "base/file.hpp"
#include "standins/service/http_message.hpp"

// HTTP/1.1 as bytes on a socket.
namespace vendarilo::standin {

class RequestReader {
public:
    explicit RequestReader(const File& socket) : socket_(socket) {}

    /// Nothing when the connection has ended or what came is no request.
    std::optional<Request> next();

private:
    std::optional<std::string> line();
    bool read_headers(Request& request);
    bool read_body(Request& request);
    bool read_chunks(std::string& body);
    bool append_bytes(std::string& body, std::size_t count);

    const File& socket_;
    std::string unread_;
};

/// The status line and the headers, up to the empty line.
std::string response_head(const Response& response, std::size_t body_size);

}  // namespace vendarilo::standin
