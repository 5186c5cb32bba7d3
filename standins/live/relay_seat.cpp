/*
 * Keeps a place in a relay room over HTTP: a thread joins, hands each answer to the watcher and
 * asks again with the revision it last saw. Changes go through a second client with its own clock,
 * so a waiting watch does not hold them up.
 */
#include "standins/live/relay_seat.hpp"

#include "base/json_record.hpp"

namespace vendarilo::standin {
namespace {

constexpr Duration retry_pause = 500ms;
constexpr std::string_view unreachable = "unreachable";

std::string text_in(const Json& message, std::string_view key) { return text_of(member(message, key)).value_or(""); }

}  // namespace

RelaySeat::RelaySeat(const Json& session, Watcher watcher)
    : room_url_(fmt::format("{}/rooms/{}", without_trailing(text_in(session, "relay"), '/'), text_in(session, "room"))),
      pass_(text_in(session, "pass")) {
    threads_.spawn("a seat in the relay", [this, epoch = member(session, "epoch"), watcher = std::move(watcher)] {
        watch(post("join", epoch), watcher);
    });
}

RelaySeat::~RelaySeat() {
    // Only the watch clock stops, so the leave can still be posted. It goes out after the thread
    // has ended, when the watcher can no longer be called.
    watch_clock_.stop();
    threads_.join_all();
    std::ignore = post("leave", Json::object());
}

Result<Json> RelaySeat::post(std::string_view action, const Json& body) {
    return request(*poster_.lock(), "POST", action, body);
}

Result<Json> RelaySeat::request(HttpClient& client, const std::string& method, std::string_view rest,
                                const Json& body) {
    const auto response = client.send({.method = method,
                                       .url = fmt::format("{}/{}", room_url_, rest),
                                       .headers = {{"Authorization", "Bearer " + pass_.copy()}},
                                       .body = body.is_null() ? "" : json_text(body)});
    if (!response) return fail(unreachable);
    // A body that is not JSON becomes null: an error status then reads `refused`, and any lower
    // status succeeds with null.
    auto answer = parse_json(response->body).value_or(nullptr);
    if (response->status >= 400) return fail(text_of(member(answer, "error")).value_or("refused"));
    return answer;
}

void RelaySeat::watch(Result<Json> room, const Watcher& watcher) {
    // A failed join is reported once and not tried again, unlike a failed watch.
    if (!room) return watcher(room);
    HttpClient client(watch_clock_, {});
    while (!watch_clock_.stopped()) {
        watcher(room);
        if (!room && !watch_clock_.sleep_for(retry_pause)) return;
        const auto seen = room ? json_text(member(*room, "rev")) : "";
        room = request(client, "GET", "watch?rev=" + seen, nullptr);
    }
}

}  // namespace vendarilo::standin
