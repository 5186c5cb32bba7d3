/*
 * Turns failed requests into an ApiError with a code for the program and a sentence for the user.
 * A readable error body supplies both; otherwise the sentence is chosen by the status.
 */
#include "collab/service/api_error.hpp"

#include "base/json_record.hpp"

namespace vendarilo::collab {
namespace {

struct ErrorBody {
    std::optional<std::string> error;
    std::optional<std::string> message;
    std::optional<Json> details;

    static auto json_fields() {
        return fields(field("error", &ErrorBody::error), field("message", &ErrorBody::message),
                      field("details", &ErrorBody::details));
    }
};

std::string message_for(int status) {
    if (status == 401) return "Sign in to Vendarilo on this computer again.";
    if (status == 403) return "Vendarilo's server refused this. Try again later.";
    return fmt::format("Vendarilo's server answered with an error ({}). Try again.", status);
}

}  // namespace

ApiError ApiError::offline() { return {"offline", "Cannot reach Vendarilo. Check your connection and try again."}; }

std::vector<std::string> ApiError::paths() const {
    std::vector<std::string> texts;
    if (!details) return texts;
    // Entries that are not text are skipped, so one odd entry does not lose the others.
    for (const auto& path : elements(member(*details, "paths"))) {
        if (auto text = text_of(path)) texts.push_back(std::move(*text));
    }
    return texts;
}

ApiError error_from(int status, std::string_view text) {
    const auto body = parse_as<ErrorBody>(text);
    // A 503 with an HTML page as its body gives "http_error" and a sentence that contains "(503)".
    if (!body) return {.code = "http_error", .message = message_for(status), .status = status};
    // Here the body was readable, so a missing field gets a default and message_for is not asked,
    // even for a 401.
    return {.code = body->error.value_or(""),
            .message = body->message.value_or("Something went wrong. Try again."),
            .details = body->details,
            .status = status};
}

}  // namespace vendarilo::collab
