// The relay of live work, and the service's passes for it. A room is one document that its people change and watch.

#include "base/digest.hpp"
#include "base/json_record.hpp"
#include "base/text.hpp"
#include "standins/service/routes.hpp"

namespace vendarilo::standin {
namespace {

// A watch that sees no change is answered after this time with the document as it stands.
constexpr Duration longest_watch = 30s;

// What the holder of a secret may do, fixed when the pass is issued. The room is a project's id
// and the peer an account's id, so two passes of one account act as the same peer in a room.
struct Pass {
    std::string room;
    std::string peer;
    std::string name;
    std::string role;
};

// The epoch is null exactly while `peers` is empty, and pointers and sounds belong to peers who
// are present. A room stays in the map after the last peer leaves, so its three counters go on
// from where they were.
struct Room {
    /// Grows with every change.
    std::int64_t rev = 0;

    /// Null while the room is empty.
    Json epoch;
    // Becomes the epoch's "seq": the first session is 1, and the next one after the room has
    // emptied is 2, even on the same version.
    std::int64_t sessions = 0;
    // Gives each join its "color", from 0 up. Joining again takes a new number.
    std::int64_t arrivals = 0;

    /// The first two go by peer, the sounds by track.
    std::map<std::string, Json> peers;
    std::map<std::string, Json> pointers;
    std::map<std::string, Json> sounds;

    Response document() const {
        auto roster = Json::array();
        for (const auto& [peer, row] : peers) roster.push_back(row);
        return json_response(
            {{"rev", rev}, {"epoch", epoch}, {"peers", roster}, {"pointers", pointers}, {"sounds", sounds}});
    }
};

struct Relay {
    Guarded<std::map<std::string, Pass>> passes;
    Monitor<std::map<std::string, Room>> rooms;

    // A known secret opens only the room it was issued for; with another {room} in the path it
    // counts as unknown. The pass is copied out, so the lock is held for the lookup alone.
    std::optional<Pass> pass_of(const Request& request) const {
        const auto header = request.header("authorization");
        const auto known = passes.lock();
        const auto pass = known->find(header.starts_with("Bearer ") ? header.substr(7) : "");
        if (pass == known->end() || pass->second.room != request.placeholders.at("room")) return std::nullopt;
        return pass->second;
    }
};

/// A change that somebody makes to their room. The failure is the word for the refusal.
using Change = Result<> (*)(Room& room, const Pass& pass, const Json& body);

// The first to join chooses the version. If Ann enters an empty room with "v1", the epoch becomes
// v1 with the next seq, and Bob's join with "v2" fails with other_version until everybody has
// left. A refused join changes nothing, since the epoch is then already set.
Result<> enter(Room& room, const Pass& pass, const Json& body) {
    const auto& version = member(body, "versionId");
    if (room.epoch.is_null()) room.epoch = {{"versionId", version}, {"seq", ++room.sessions}};
    if (member(room.epoch, "versionId") != version) return fail("other_version");
    room.peers[pass.peer] = {{"peer", pass.peer}, {"name", pass.name}, {"role", pass.role}, {"color", room.arrivals++}};
    return {};
}

Result<> leave(Room& room, const Pass& pass, const Json& /*body*/) {
    room.peers.erase(pass.peer);
    room.pointers.erase(pass.peer);
    std::erase_if(room.sounds, [&](const auto& sound) { return member(sound.second, "from") == pass.peer; });
    // With the epoch gone, the next join may bring another version.
    if (room.peers.empty()) room.epoch = nullptr;
    return {};
}

Result<> point(Room& room, const Pass& pass, const Json& body) {
    // This is the rev before the change, since change_room counts up afterwards: a pointer set at
    // rev 7 carries 7 in a document whose rev is 8.
    room.pointers[pass.peer] = {{"rev", room.rev}, {"ptr", body}};
    return {};
}

Result<> show_state(Room& room, const Pass& pass, const Json& body) {
    // The row exists, because change_room turns away peers who have not joined. Joining again
    // replaces the row and with it this state.
    room.peers.at(pass.peer)["state"] = body;
    return {};
}

// A track has one offer at a time: a later one replaces it, whoever made it, and a body without
// files withdraws it.
Result<> offer_sound(Room& room, const Pass& pass, const Json& body) {
    const auto track = text_of(member(body, "track")).value_or("");
    if (const auto& files = member(body, "files"); files.is_null()) {
        room.sounds.erase(track);
    } else {
        room.sounds[track] = {{"from", pass.peer}, {"rev", room.rev}, {"files", files}};
    }
    return {};
}

Response change_room(Relay& relay, const Pass& pass, const Request& request, Change change) {
    return relay.rooms.update([&](auto& rooms) {
        Room& room = rooms[pass.room];
        // Joining is the one change open to a peer who is not in the room yet. The other changes
        // rely on this check.
        if (change != enter && !room.peers.contains(pass.peer)) return refusal(409, "not_live", "Join the room first.");
        if (const auto done = change(room, pass, request.json()); !done) {
            return refusal(409, done.error(), "The room does not allow that.");
        }
        // Watchers wait for the rev to differ, so a change that did not count here would stay
        // unseen until their time ran out. Refused changes return earlier and do not count.
        ++room.rev;
        return room.document();
    });
}

Response watch_room(Relay& relay, const Pass& pass, const Request& request, Clock& clock) {
    const auto seen = parse_integer<std::int64_t>(request.parameter("rev"));
    // The test is for a different rev, not a greater one. With rev=7 and the room at 7 the call
    // waits; at 8, or with a rev that is missing or no number, it answers at once.
    relay.rooms.wait_for(clock, longest_watch, [&](auto& rooms) { return rooms[pass.room].rev != seen; });
    return (*relay.rooms.lock())[pass.room].document();
}

Response issue_pass(Relay& relay, const ProjectCall& call) {
    const auto secret = "pass-" + random_id();
    // Name and role are copied, so the pass keeps those of the moment of issue.
    const Pass pass{call.project.id, call.account.id, call.account.name, role_name(call.role)};
    relay.passes.lock()->emplace(secret, pass);
    return json_response({{"peer", pass.peer},
                          {"name", pass.name},
                          {"role", pass.role},
                          {"room", pass.room},
                          {"pass", secret},
                          {"url", call.origin + "/relay/"}});
}

}  // namespace

void add_relay_routes(Service& service) {
    // The route handlers share ownership of the relay, which therefore lives as long as they do.
    const auto relay = std::make_shared<Relay>();
    service.project_route("POST", "/relay-pass", Role::Listener,
                          [relay](const ProjectCall& call) { return issue_pass(*relay, call); });

    // These routes are admitted by the pass instead of an account. They go through `route` and not
    // project_route, which would hold the service's lock for the whole of a watch and stall other
    // requests.
    const auto room_route = [&](const std::string& method, const std::string& action, auto handler) {
        service.route(method, "/relay/rooms/{room}/" + action, [relay, handler](const Request& request) {
            const auto pass = relay->pass_of(request);
            return pass ? handler(*relay, *pass, request)
                        : refusal(403, "forbidden", "That pass is not for this room.");
        });
    };
    room_route("GET", "info",
               [](Relay& all, const Pass& pass, const Request&) { return (*all.rooms.lock())[pass.room].document(); });
    room_route("GET", "watch", [&service](Relay& all, const Pass& pass, const Request& request) {
        return watch_room(all, pass, request, service.clock());
    });

    const std::map<std::string, Change> changes{
        {"join", enter}, {"leave", leave}, {"pointer", point}, {"state", show_state}, {"sound", offer_sound}};
    for (const auto& entry : changes) {
        room_route("POST", entry.first, [change = entry.second](Relay& all, const Pass& pass, const Request& request) {
            return change_room(all, pass, request, change);
        });
    }
}

}  // namespace vendarilo::standin
