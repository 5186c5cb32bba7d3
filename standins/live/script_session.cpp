/*
 * Keeps a seat in the room that the application names, and turns the room's documents into pointer
 * and session reports. Messages arrive on the caller's thread and documents on the seat's, and
 * both work on `state_` under its lock.
 */
#include "standins/live/script_session.hpp"

#include "standins/live/live.hpp"

namespace vendarilo::standin {

void ScriptSession::on_message(const Json& message) {
    const auto& type = member(message, "type");
    if (type == "session") {
        begin(message);
    } else if (type == "session_end") {
        end();
    } else if (type == "session_pass") {
        if (const auto seat = seat_.lock(); *seat) (*seat)->renew(text_of(member(message, "pass")).value_or(""));
    } else if (type == "follow") {
        const auto state = state_.lock();
        state->following = member(message, "peer");
        report(*state);
    } else if (type == "pointer") {
        std::ignore = post("pointer", member(message, "ptr"));
    } else if (type == "sound") {
        answer_sound(message);
    }
}

void ScriptSession::begin(const Json& session) {
    // A new session replaces the old one. This comes before the fault check, so an earlier seat is
    // given up even when the new session is ignored.
    end();
    if (live_.faults.copy().ignores_sessions) return;
    // Set before the seat exists, because its thread may deliver a document at once, and `peer`
    // tells which row and pointer are this person's own.
    state_.exchange({.peer = member(session, "peer"), .role = member(session, "role")});
    *seat_.lock() = std::make_unique<RelaySeat>(session, [this](const Result<Json>& room) { on_room(room); });
}

void ScriptSession::end() {
    // Destroying the seat joins its thread, so no late document can refill the state cleared next.
    seat_.exchange(nullptr);
    state_.exchange({});
}

Result<> ScriptSession::show_state(const Json& state) { return post("state", state); }

Result<> ScriptSession::post(std::string_view action, const Json& body) {
    // Held during the whole request, so the seat cannot be destroyed in the middle of it.
    const auto seat = seat_.lock();
    if (!*seat) return fail("not_live");
    TRY((*seat)->post(action, body));
    return {};
}

void ScriptSession::on_room(const Result<Json>& room) {
    const auto state = state_.lock();
    if (!room) {
        const bool was_in_room = !state->room.is_null();
        // Kept as the last report, so the next document is reported even if the room has not
        // changed meanwhile.
        state->last_report = {{"state", was_in_room ? "reconnecting" : "error"}, {"error", room.error()}};
        return live_.script().send("session_state", state->last_report);
    }
    // Needs the previous document to see what moved, so it comes before the room is replaced.
    pass_pointers_on(*state, *room);
    state->room = *room;
    report(*state);
}

void ScriptSession::pass_pointers_on(const State& state, const Json& room) {
    for (const auto& pointer : member(room, "pointers").items()) {
        const bool moved = pointer.value() != member(member(state.room, "pointers"), pointer.key());
        if (moved && state.peer != pointer.key()) {
            live_.script().send("pointer", {{"peer", pointer.key()}, {"ptr", member(pointer.value(), "ptr")}});
        }
    }
}

void ScriptSession::report(State& state) {
    if (state.room.is_null()) return;
    const auto& peers = member(state.room, "peers");
    Json report{{"state", "live"},
                {"role", state.role},
                {"peers", peers},
                {"following", state.following},
                {"sounds", sound_rows(state)}};
    for (const auto& row : elements(peers)) {
        if (member(row, "peer") == state.peer) report["me"] = row;
    }
    // A document in which only a pointer moved gives an equal report, and nothing is sent.
    if (std::exchange(state.last_report, report) != report) live_.script().send("session_state", report);
}

}  // namespace vendarilo::standin
