#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"

namespace vendarilo::collab {

/// Any failure of a request to the service.
struct ApiError {
    /// "offline", "http_error", "bad_answer", "bad_request", "upload_failed", or the service's own, which may be empty.
    std::string code;
    std::string message;
    std::optional<Json> details;

    /// 0 when there was no answer.
    int status = 0;

    static ApiError offline();

    /// The project paths that the details name.
    std::vector<std::string> paths() const;
};

template <class T = void>
using ApiResult = Result<T, ApiError>;

/// What an answer with an error status and that body means.
ApiError error_from(int status, std::string_view text);

}  // namespace vendarilo::collab
