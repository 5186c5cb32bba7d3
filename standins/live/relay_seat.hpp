#pragma once

#include <functional>
#include <string>

#include "base/http.hpp"
#include "base/json.hpp"
#include "base/threads.hpp"

namespace vendarilo::standin {

/// One person's place in a room of the stand-in relay, given up when the object goes.
class RelaySeat {
public:
    /// Is given the room's document, or the word for what went wrong. It runs on the seat's own thread.
    using Watcher = std::function<void(const Result<Json>& room)>;

    /// Joins the room that the application's "session" message names, and watches it from then on.
    RelaySeat(const Json& session, Watcher watcher);
    ~RelaySeat();

    void renew(std::string pass) { pass_.exchange(std::move(pass)); }

    /// Changes the room, and gives its document afterwards.
    Result<Json> post(std::string_view action, const Json& body);

private:
    Result<Json> request(HttpClient& client, const std::string& method, std::string_view rest, const Json& body);
    void watch(Result<Json> room, const Watcher& watcher);

    std::string room_url_;
    Guarded<std::string> pass_;

    Clock post_clock_;
    Guarded<HttpClient> poster_{HttpClient(post_clock_, {})};

    Clock watch_clock_;
    Threads threads_;
};

}  // namespace vendarilo::standin
