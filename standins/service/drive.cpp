#include "standins/service/drive.hpp"

#include <stdexcept>

#include "base/atomic_file.hpp"
#include "standins/service/webdav_server.hpp"

namespace vendarilo::standin {
namespace {

constexpr const char* files_path = "/drive/dav/files/me";

Response dav_error(int status, std::string_view message) {
    return {.status = status,
            .headers = {{"Content-Type", "application/xml"}},
            .body = fmt::format(R"(<d:error xmlns:d="DAV:"><d:message>{}</d:message></d:error>)", message)};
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
        bool blocked = false;
        bool full = false;
        std::optional<std::size_t> largest_file;
    };

    explicit Store(const Path& files) : folder(files), webdav(files, files_path) {}

    Path folder;
    WebDavServer webdav;
    Guarded<State> state;

    std::optional<Response> refusal_of(const Request& request) const {
        const auto now = state.lock();
        if (now->blocked) return dav_error(403, "The drive is blocked.");
        if (request.method != "PUT") return std::nullopt;
        if (now->full) return dav_error(507, "Your storage is full.");
        if (request.body.size() <= now->largest_file.value_or(request.body.size())) return std::nullopt;
        return dav_error(413, fmt::format("One file can be up to {} bytes.", *now->largest_file));
    }

    Response serve_files(const Request& request) {
        if (auto refused = refusal_of(request)) return *std::move(refused);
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

void Drive::set_blocked(bool blocked) { store_->state.lock()->blocked = blocked; }

void Drive::set_storage_full(bool full) { store_->state.lock()->full = full; }

void Drive::set_largest_file(std::optional<std::size_t> bytes) { store_->state.lock()->largest_file = bytes; }

}  // namespace vendarilo::standin
