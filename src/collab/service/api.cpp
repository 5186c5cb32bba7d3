/*
 * Sends requests to the service with credentials that are read once, when the client is made, and
 * then reused for each call. The header's templates and delete_at both go through send, which
 * turns a failed connection, an error status or a body that cannot be serialized into an ApiError.
 * What passes is parsed by read in the header, or dropped by delete_at.
 */
#include "collab/service/api.hpp"

#include "account/sign_in.hpp"

namespace vendarilo::collab {

Result<Api> Api::from_sign_in(App& app) {
    const auto sign_in = TRY(stored_sign_in(app));
    if (!sign_in) return fail("Sign in first.");
    return Api(app, basic_auth(sign_in->email, sign_in->token));
}

Api::Api(App& app, std::string auth)
    : app_(&app), base_(app.config.service_origin), auth_(std::move(auth)), agent_(http_client(app)) {}

ApiResult<> Api::delete_at(std::string_view path) const {
    TRY(send("DELETE", path, nullptr));
    return {};
}

ApiResult<HttpResponse> Api::send(std::string method, std::string_view path, const Json* body) const {
    HttpRequest request{
        .method = std::move(method), .url = base_ + std::string(path), .headers = {{"Authorization", auth_}}};
    if (body) {
        auto text = serialize(*body, JsonStyle::Compact);
        if (!text) return fail(ApiError{"bad_request", text.error()});
        request.body = std::move(*text);
        request.headers.emplace_back("Content-Type", "application/json");
    }

    auto response = agent_.send(request);
    if (!response) return fail(ApiError::offline());
    // The body of an error answer that broke off is not read, so the status alone goes on.
    if (response->status >= 400) return fail(error_from(response->status, response->complete ? response->body : ""));
    return *std::move(response);
}

ApiError Api::unreadable(const HttpResponse& response) {
    // For a 204, read parses "null" in place of a body. If the record cannot be made from that,
    // the failure is described by its status and not as "bad_answer".
    if (response.status == 204) return error_from(response.status, "");
    return {.code = "bad_answer",
            .message = "Vendarilo's server sent an answer this app does not understand.",
            .status = response.status};
}

HttpClient http_client(App& app) { return {app.network_clock, {.connect = 30s, .silence = 120s}}; }

}  // namespace vendarilo::collab
