#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"

namespace vendarilo::standin {

using Fields = std::map<std::string, std::string, std::less<>>;

struct Request {
    std::string method;

    /// As it was sent: path and query, not decoded.
    std::string target;

    /// Both decoded.
    std::string path;
    Fields query;

    /// By their names in lower case.
    Fields headers;
    std::string body;

    /// What the placeholders of the route matched.
    Fields placeholders;

    /// Empty when there is none of that name.
    std::string header(std::string_view name) const;
    std::string parameter(std::string_view name) const;

    /// Null when the body is not JSON.
    Json json() const;

    /// Whether method and path fit a pattern such as "POST */versions", in which "*" stands for any text.
    bool matches(const std::string& pattern) const;
};

struct Response {
    int status = 200;
    Fields headers;
    std::string body;

    /// Sent in place of `body`: content that is too large to copy for every request.
    std::shared_ptr<const std::string> shared_body;

    /// The status line's reason phrase, which may be empty. The usual one when absent.
    std::optional<std::string> reason;
};

Response json_response(const Json& body, int status = 200);
Response content_response(std::string content_type, std::string body);

/// The service's error body.
Response refusal(int status, std::string_view code, std::string_view message, const Json& details = nullptr);

}  // namespace vendarilo::standin
