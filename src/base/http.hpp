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

namespace vendarilo {

struct HttpLimits {
    Duration connect = 30s;

    /// The longest time without a byte going either way.
    Duration silence = 120s;

    /// For the whole request.
    std::optional<Duration> total;

    /// The most of an answer that `send` holds in memory.
    std::size_t body_size = std::size_t{256} * 1024 * 1024;
};

/// A request body that is streamed from the start of an open file.
struct HttpFileBody {
    const File* file = nullptr;
    std::uint64_t size = 0;
};

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::optional<HttpFileBody> file_body;
};

struct HttpResponse {
    int status = 0;
    std::string body;

    /// False when the body broke off, stalled, was too large or was refused by the sink.
    bool complete = true;
};

/// Takes the answer's status and the next piece of its body; false ends the request.
using HttpSink = std::function<bool(int status, std::string_view bytes)>;

/// Blocking requests for one thread at a time, over connections that it keeps open between them.
///
/// It speaks http and https only, follows up to five redirects, and never takes the Authorization header to another
/// origin. A request fails when no answer arrives; any answer, whatever its status, is an `HttpResponse`. The limits
/// run on `clock`, and stopping that clock ends a request.
class HttpClient {
public:
    HttpClient(Clock& clock, HttpLimits limits);
    HttpClient(HttpClient&&) noexcept;
    HttpClient& operator=(HttpClient&&) noexcept;
    ~HttpClient();

    Result<HttpResponse> send(const HttpRequest& request);

    /// As `send`, but the body goes to the sink as it arrives.
    Result<HttpResponse> stream(const HttpRequest& request, const HttpSink& sink);

private:
    struct Handles;

    Clock* clock_;
    HttpLimits limits_;
    std::unique_ptr<Handles> handles_;
};

}  // namespace vendarilo
