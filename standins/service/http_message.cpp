#include "standins/service/http_message.hpp"

#include <fnmatch.h>

#include "base/json_record.hpp"

namespace vendarilo::standin {
namespace {

std::string value_or_empty(const Fields& fields, std::string_view name) {
    const auto found = fields.find(name);
    return found == fields.end() ? "" : found->second;
}

}  // namespace

std::string Request::header(std::string_view name) const { return value_or_empty(headers, name); }

std::string Request::parameter(std::string_view name) const { return value_or_empty(query, name); }

Json Request::json() const { return parse_json(body).value_or(nullptr); }

bool Request::matches(const std::string& pattern) const {
    return ::fnmatch(pattern.c_str(), fmt::format("{} {}", method, path).c_str(), 0) == 0;
}

Response json_response(const Json& body, int status) {
    return {.status = status, .headers = {{"Content-Type", "application/json"}}, .body = json_text(body)};
}

Response content_response(std::string content_type, std::string body) {
    return {.headers = {{"Content-Type", std::move(content_type)}}, .body = std::move(body)};
}

Response refusal(int status, std::string_view code, std::string_view message, const Json& details) {
    return json_response({{"error", code}, {"message", message}, {"details", details}}, status);
}

}  // namespace vendarilo::standin
