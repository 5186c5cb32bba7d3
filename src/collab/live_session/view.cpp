/*
 * Builds the view that the page sees when a session is being joined, after a report, and at its
 * end. Each function makes a whole new view and copies over only what has to outlast the change,
 * so a field missing from a report does not keep its old value.
 */
#include "collab/live_session/view.hpp"

namespace vendarilo::collab::live_session {
namespace {

std::optional<Json> object_of(const Json& value) {
    return value.is_object() ? std::make_optional(value) : std::nullopt;
}

// Items that are not text are dropped, and the rest keep their order.
std::vector<std::string> texts_of(const Json& list) {
    std::vector<std::string> texts;
    for (const auto& item : elements(list)) {
        if (auto text = text_of(item)) texts.push_back(*std::move(text));
    }
    return texts;
}

}  // namespace

SessionView joining_view(const std::string& project_id, const std::string& role) {
    return {.project_id = project_id, .state = "joining", .detail = "connecting", .role = role};
}

SessionView reported_view(const SessionView& before, const Json& report) {
    // A report without a state reads as "connecting", which gives the state "joining" below. Any
    // word other than "live", "left" or "error" does the same and survives only in `detail`.
    const auto word = text_of(member(report, "state")).value_or("connecting");
    const auto error = text_of(member(report, "error"));
    // An empty array gives an empty list, whereas a missing or malformed value gives nothing.
    // `on_script_state` tells the two apart when it passes the rows on.
    const auto& sounds = member(report, "sounds");
    return {.project_id = before.project_id,
            .state = word == "live" || word == "left" || word == "error" ? word : "joining",
            .detail = word,
            .peers = elements(member(report, "peers")),
            .role = text_of(member(report, "role")).value_or(before.role),
            // A listener's refused edit is no trouble with the session.
            .error = error == "read_only" ? std::nullopt : error,
            .me = object_of(member(report, "me")),
            .later = texts_of(member(report, "later")),
            .following = text_of(member(report, "following")),
            .activity = elements(member(report, "activity")),
            .match = object_of(member(report, "match")),
            .delay = integer_of(member(report, "delay")),
            .pointers = before.pointers,
            .sounds = sounds.is_array() ? std::make_optional(elements(sounds)) : std::nullopt};
}

// Peers, sounds and the other unnamed fields fall back to their defaults, so nothing of the ended
// session lingers in them.
SessionView final_view(const SessionView& before, const std::optional<std::string>& reason) {
    return {.project_id = before.project_id,
            .state = "left",
            .detail = "left",
            .role = before.role,
            .error = reason,
            .pointers = before.pointers};
}

}  // namespace vendarilo::collab::live_session
