/*
 * Checks where a relay pass would travel, asks the relay who is in a room, and builds the message
 * with which a script joins it. A pass comes from the service through `new_pass`. `room_info` then
 * sends it as a bearer header and parses the answer, and `session_message` hands the same pass on
 * to the script.
 */
#include "collab/live_session/relay.hpp"

#include "base/url.hpp"
#include "collab/store/ids.hpp"

namespace vendarilo::collab::live_session {
namespace {

bool keeps_a_pass_secret(std::string_view address) {
    const auto url = Url::parse(address);
    if (!url) return false;
    return url->scheme == "https" || (url->scheme == "http" && (url->host == "127.0.0.1" || url->host == "localhost"));
}

Result<std::string> ask_relay(App& app, const RelayPass& pass) {
    HttpClient client(app.network_clock, {.connect = 10s, .silence = 10s});
    const auto response =
        client.send({.url = fmt::format("{}/rooms/{}/info", without_trailing(pass.url, '/'), pass.room),
                     .headers = {{"Authorization", "Bearer " + pass.pass}}});
    // Has to come before the general check, which would report a 403 as a connection problem.
    if (response && response->status == 403) return fail("You are not in this project's live work.");
    if (!response || response->status >= 400 || !response->complete || !is_utf8(response->body)) {
        return fail("Could not reach live work. Check your connection and try again.");
    }
    return response->body;
}

}  // namespace

Result<RelayPass> new_pass(const Api& api, const std::string& project_id) {
    return TRY(api.post<RelayPass>(api::project_path(project_id, "/relay-pass"), Json::object()));
}

Result<RoomInfo> room_info(App& app, const RelayPass& pass) {
    // Must precede `ask_relay`, which puts the pass into a request header.
    if (!keeps_a_pass_secret(pass.url)) return fail("Live work is not set up on this server yet.");
    auto room = parse_as<RoomInfo>(TRY(ask_relay(app, pass)));
    if (!room) return fail("Live work sent an answer this app does not understand.");

    // Whoever started the session chose this text, and it goes into the paths of our own signed-in requests.
    if (room->epoch) TRY(check_id(room->epoch->version_id));
    return room;
}

Json session_message(const RelayPass& pass, const std::string& version_id, const std::optional<Epoch>& epoch,
                     const Json& uids) {
    // Without an epoch `seq` goes out as null, while `versionId` still names the version to start
    // from.
    return {{"relay", pass.url}, {"room", pass.room},
            {"pass", pass.pass}, {"peer", pass.peer},
            {"name", pass.name}, {"role", pass.role},
            {"full", true},      {"epoch", {{"versionId", version_id}, {"seq", epoch ? Json(epoch->seq) : Json()}}},
            {"uids", uids}};
}

}  // namespace vendarilo::collab::live_session
