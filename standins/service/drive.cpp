#include "standins/service/drive.hpp"

#include <stdexcept>

#include "base/atomic_file.hpp"
#include "base/files.hpp"
#include "standins/service/webdav_server.hpp"

namespace vendarilo::standin {
namespace {

constexpr const char* files_path = "/drive/dav/files/me";

/// Its code names are those of the WebDAV servers that others run.
std::string_view code_name(int status) {
    switch (status) {
        case 401: return "NotAuthenticated";
        case 413: return "EntityTooLarge";
        case 507: return "InsufficientStorage";
        default: return "Forbidden";
    }
}

std::string sentence_for(int status, std::size_t largest_file) {
    switch (status) {
        case 401: return "Sign in again.";
        case 413: return fmt::format("One file can be up to {} bytes.", largest_file);
        case 507: return "Your storage is full.";
        default: return "The drive is blocked.";
    }
}

Response dav_error(const Drive::Wording& wording, int status, std::string_view message) {
    Response response{.status = status};
    if (!wording.reason_phrase) response.reason = "";
    if (wording.body == Drive::Wording::Body::Text) {
        response.headers = {{"Content-Type", "text/plain; charset=utf-8"}};
        response.body = fmt::format("{}\n", message);
    } else if (wording.body == Drive::Wording::Body::Xml) {
        response.headers = {{"Content-Type", "application/xml; charset=utf-8"}};
        response.body =
            fmt::format(R"(<?xml version="1.0" encoding="utf-8"?>)"
                        R"(<d:error xmlns:d="DAV:" xmlns:s="http://sabredav.org/ns">)"
                        R"(<s:exception>Sabre\DAV\Exception\{}</s:exception><s:message>{}</s:message></d:error>)",
                        code_name(status), message);
    }
    return response;
}

/// What the feed says about a request that succeeded, if it changed anything.
std::optional<std::string> change_made_by(const Request& request) {
    if (request.method == "MOVE" || request.method == "COPY") return "reset";
    if (request.method != "PUT" && request.method != "DELETE" && request.method != "MKCOL") return std::nullopt;
    return std::string(without_trailing(request.placeholders.at("*"), '/'));
}

}  // namespace

struct Drive::Store {
    struct State {
        /// The feed. A cursor is the number of lines already seen.
        std::vector<std::string> changes;
        Wording wording;
        bool blocked = false;
        std::optional<int> refusing;
        std::string refused_method;
        bool full = false;
        std::optional<std::size_t> largest_file;
    };

    explicit Store(const Path& files) : folder(files), webdav(files, files_path) {}

    Path folder;
    WebDavServer webdav;
    Guarded<State> state;

    std::optional<Response> refusal_of(const Request& request) const {
        const auto now = state.lock();
        const auto refuse = [&](int status) {
            return dav_error(now->wording, status, sentence_for(status, now->largest_file.value_or(10)));
        };
        if (now->refusing && (now->refused_method == "*" || now->refused_method == request.method)) {
            return refuse(*now->refusing);
        }
        if (now->blocked) return refuse(403);
        if (request.method != "PUT") return std::nullopt;
        if (now->full) return refuse(507);
        if (request.body.size() <= now->largest_file.value_or(request.body.size())) return std::nullopt;
        return refuse(413);
    }

    Response serve_files(const Request& request) {
        if (auto refused = refusal_of(request)) return *std::move(refused);
        // As a WebDAV server must. The program that serves the folder would make nothing, answer that it made it,
        // and the feed would name a change that never was.
        if (request.method == "MKCOL" && path_exists(folder / request.placeholders.at("*"))) {
            return {.status = 405};
        }
        auto response = webdav.forward(request);
        const auto change = change_made_by(request);
        if (change && response.status < 300) state.lock()->changes.push_back(*change);
        return response;
    }

    Response serve_feed(const Request& request) const {
        if (auto refused = refusal_of(request)) return *std::move(refused);
        const auto changes = state.lock()->changes;
        auto body = fmt::format("cursor {}\n", changes.size());
        const auto seen = parse_integer<std::size_t>(request.parameter("since")).value_or(changes.size());
        for (auto line = seen; line < changes.size(); ++line) body += changes[line] + "\n";
        return content_response("text/plain; charset=utf-8", body);
    }
};

Drive::Drive(Service& service, const Path& folder) {
    if (const auto made = ensure_folder(folder); !made) throw std::runtime_error(made.error());
    store_ = std::make_shared<Store>(folder);
    service.account_route(
        "*", fmt::format("{}/*", files_path),
        [store = store_](const Request& request, const Account&) { return store->serve_files(request); });
    service.account_route("GET", "/drive/dav/changes/me", [store = store_](const Request& request, const Account&) {
        return store->serve_feed(request);
    });
}

void Drive::put(const std::string& path, std::string_view bytes) {
    if (const auto written = write_atomic(store_->folder / path, bytes); !written) {
        throw std::runtime_error(written.error());
    }
    store_->state.lock()->changes.push_back(path);
}

void Drive::remove(const std::string& path) {
    if (const auto removed = remove_item(store_->folder / path); !removed)
        throw std::runtime_error(removed.error().message);
    store_->state.lock()->changes.push_back(path);
}

void Drive::set_wording(Wording wording) { store_->state.lock()->wording = wording; }

void Drive::set_blocked(bool blocked) { store_->state.lock()->blocked = blocked; }

void Drive::set_refusing(std::optional<int> status, std::string method) {
    const auto state = store_->state.lock();
    state->refusing = status;
    state->refused_method = std::move(method);
}

void Drive::set_storage_full(bool full) { store_->state.lock()->full = full; }

void Drive::set_largest_file(std::optional<std::size_t> bytes) { store_->state.lock()->largest_file = bytes; }

}  // namespace vendarilo::standin
