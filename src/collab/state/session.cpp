/*
 * Reads the one active session and shows its view to the page. The readers copy what they need
 * under `ACTIVE` and let go of it before returning, so callers work on a snapshot that may already
 * be out of date.
 */
#include "collab/state/session.hpp"

#include <algorithm>

#include "collab/state/collab.hpp"

namespace vendarilo::collab {
namespace {

/// A row without the key differs from one whose peer is null.
std::optional<Json> peer_of(const Json& row) {
    if (!row.contains("peer")) return std::nullopt;
    return std::make_optional(member(row, "peer"));
}

// Takes `BOOK`, through `decorate`, while holding `ACTIVE`. Code that holds `BOOK` must therefore
// not ask for `ACTIVE`, or the two could wait for each other.
std::optional<SessionView> redecorated_view(Collab& collab) {
    const auto active = collab.ACTIVE.lock();
    if (!*active) return std::nullopt;
    auto& view = (*active)->view;
    if (!view.sounds) return std::nullopt;
    decorate(collab, *view.sounds);
    return view;
}

}  // namespace

std::uint64_t next_generation(Collab& collab) { return ++collab.GENERATION; }

std::optional<SessionView> current_session(const Collab& collab, const std::string& project_id) {
    const auto active = collab.ACTIVE.lock();
    if (!*active || (*active)->project_id != project_id) return std::nullopt;
    return (*active)->view;
}

std::optional<Path> live_set(const Collab& collab, const std::string& project_id) {
    const auto active = collab.ACTIVE.lock();
    if (!*active || (*active)->project_id != project_id || !(*active)->view.is_live()) return std::nullopt;
    return (*active)->set_path;
}

std::optional<Roster> live_roster(const Collab& collab) {
    const auto active = collab.ACTIVE.lock();
    if (!*active || !(*active)->view.is_live()) return std::nullopt;
    const auto& view = (*active)->view;
    return Roster{view.peers, view.me.value_or(Json()), view.following};
}

std::optional<Json> sound_row(const Collab& collab, const std::string& project_id, const std::string& track) {
    const auto view = current_session(collab, project_id);
    if (!view || !view->sounds) return std::nullopt;
    for (const auto& row : *view->sounds) {
        // A row whose track is not text matches no name, not even an empty one.
        if (text_of(member(row, "track")) == track) return std::make_optional(row);
    }
    return std::nullopt;
}

// With an own peer of "a", the rows "a" and "a" count as alone, while "a" and "b" do not. An empty
// roster is alone too; without an own row, a single row that has a peer key is enough to say
// otherwise.
bool alone_in_session(const SessionView& view) {
    const auto own = view.me ? peer_of(*view.me) : std::nullopt;
    return std::ranges::all_of(view.peers, [&](const Json& row) { return peer_of(row) == own; });
}

void emit_session(App& app, const SessionView& view) { app.emit("collab://live-session", view); }

void sounds_changed(Collab& collab) {
    // Covers both the copy and its sending, so that a view taken earlier under this lock cannot
    // reach the page after a later one.
    const std::scoped_lock turn(collab.SESSION_TURN);
    if (const auto view = redecorated_view(collab)) emit_session(collab.app, *view);
}

}  // namespace vendarilo::collab
