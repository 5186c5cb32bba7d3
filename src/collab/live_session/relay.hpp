#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "collab/service/api.hpp"

// The relay through which the Live scripts of a session meet. The application only gets passes for it and asks who is
// there.
namespace vendarilo::collab::live_session {

struct RelayPass {
    std::string peer;
    std::string name;
    std::string role;
    std::string room;

    /// A credential. It goes to the relay and to the script, and never into a file or a log.
    std::string pass;
    std::string url;

    static auto json_fields() {
        return fields(field("peer", &RelayPass::peer), field("name", &RelayPass::name), field("role", &RelayPass::role),
                      field("room", &RelayPass::room), field("pass", &RelayPass::pass), field("url", &RelayPass::url));
    }
};

/// The version that a room's session started from.
struct Epoch {
    std::string version_id;
    std::int64_t seq = 0;

    static auto json_fields() { return fields(field("versionId", &Epoch::version_id), field("seq", &Epoch::seq)); }
};

struct RoomInfo {
    /// Nothing until somebody has started the session.
    std::optional<Epoch> epoch;
    std::vector<Json> peers;

    static auto json_fields() {
        return fields(field("epoch", &RoomInfo::epoch), field("peers", &RoomInfo::peers).or_default());
    }
};

Result<RelayPass> new_pass(const Api& api, const std::string& project_id);

/// The pass travels only over https, or within this computer. The epoch's version id has passed `check_id`.
Result<RoomInfo> room_info(App& app, const RelayPass& pass);

/// The fields of the "session" message, with which the script joins the room.
Json session_message(const RelayPass& pass, const std::string& version_id, const std::optional<Epoch>& epoch,
                     const Json& uids);

}  // namespace vendarilo::collab::live_session
