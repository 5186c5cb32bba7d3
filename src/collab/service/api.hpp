#pragma once

#include <string>
#include <string_view>

#include "base/http.hpp"
#include "base/json_record.hpp"
#include "collab/api/paths.hpp"
#include "collab/api/records.hpp"
#include "collab/service/api_error.hpp"
#include "host/app.hpp"

namespace vendarilo::collab {

/// The client of the service's collaboration interface, for one operation on one thread. Its calls block, retry
/// nothing, and leave it usable after a failure. A path begins with "/"; `Answer` is the record to be read, as in
/// `api.get<api::Status>(api::project_path(id, "/status"))`.
class Api {
public:
    /// Reads the stored sign-in afresh.
    static Result<Api> from_sign_in(App& app);

    template <class Answer>
    ApiResult<Answer> get(std::string_view path) const {
        return read<Answer>(TRY(send("GET", path, nullptr)));
    }

    template <class Answer>
    ApiResult<Answer> post(std::string_view path, const Json& body) const {
        return read<Answer>(TRY(send("POST", path, &body)));
    }

    ApiResult<> delete_at(std::string_view path) const;

    App& app() const { return *app_; }

private:
    Api(App& app, std::string auth);

    /// Gives only answers with a status below 400.
    ApiResult<HttpResponse> send(std::string method, std::string_view path, const Json* body) const;

    template <class Answer>
    static ApiResult<Answer> read(const HttpResponse& response) {
        auto answer = parse_as<Answer>(response.status == 204 ? std::string_view("null") : response.body);
        if (!answer || !response.complete) return fail(unreadable(response));
        return *std::move(answer);
    }

    static ApiError unreadable(const HttpResponse& response);

    App* app_;
    std::string base_;
    std::string auth_;
    mutable HttpClient agent_;
};

/// A client with the time limits that hold for the service and its storage.
HttpClient http_client(App& app);

}  // namespace vendarilo::collab
