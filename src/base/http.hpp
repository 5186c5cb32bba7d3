#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "base/file.hpp"

namespace vendarilo::http {

struct Limits {
    Duration connect = 30s;

    /// The longest time without a byte going either way.
    Duration silence = 120s;

    /// For the whole request.
    std::optional<Duration> total;

    /// The most of an answer that `send` holds in memory.
    std::size_t body_size = std::size_t{256} * 1024 * 1024;
};

/// A request body that is streamed from the start of an open file.
struct FileBody {
    const File* file = nullptr;
    std::uint64_t size = 0;
};

struct Request {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::optional<FileBody> file_body;
};

struct Response {
    int status = 0;
    std::string body;

    /// False when the body broke off, stalled, was too large or was refused by the sink.
    bool complete = true;
};

/// Takes the answer's status and the next piece of its body; false ends the request.
using Sink = std::function<bool(int status, std::string_view bytes)>;

/// Blocking requests for one thread at a time, over connections that it keeps open between them.
///
/// It speaks http and https only, follows up to five redirects, and never takes the Authorization header to another
/// origin. A request fails when no answer arrives; any answer, whatever its status, is a `Response`. The limits run
/// on `clock`, and stopping that clock ends a request.
class Client {
public:
    Client(Clock& clock, Limits limits);
    Client(Client&&) noexcept;
    Client& operator=(Client&&) noexcept;
    ~Client();

    Result<Response> send(const Request& request);

    /// As `send`, but the body goes to the sink as it arrives.
    Result<Response> stream(const Request& request, const Sink& sink);

private:
    struct Handles;

    Clock* clock_;
    Limits limits_;
    std::unique_ptr<Handles> handles_;
};

}  // namespace vendarilo::http
