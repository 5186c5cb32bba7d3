#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "base/json_fields.hpp"
#include "base/path.hpp"
#include "host/app.hpp"

// The data of the live session, and the ways to read it. Each function that is given `Collab` takes `ACTIVE` itself.
namespace vendarilo::collab {

class Collab;

/// All that the page and the overlay know of a session. Most of it is the Live script's last report.
struct SessionView {
    std::string project_id;

    /// "joining", "live", "error" or "left".
    std::string state;

    /// The script's own word for its state.
    std::optional<std::string> detail;

    std::vector<Json> peers;
    std::string role;
    std::optional<std::string> error;

    /// This user's own row of `peers`.
    std::optional<Json> me;

    std::vector<std::string> later;
    std::optional<std::string> following;
    std::vector<Json> activity;
    std::optional<Json> match;
    std::optional<std::int64_t> delay;
    std::optional<bool> pointers;

    /// The shared-sound rows, decorated for the page.
    std::optional<std::vector<Json>> sounds;

    bool is_live() const { return state == "live"; }

    static auto json_fields() {
        return fields(field("projectId", &SessionView::project_id), field("state", &SessionView::state),
                      field("detail", &SessionView::detail), field("peers", &SessionView::peers),
                      field("role", &SessionView::role), field("error", &SessionView::error),
                      field("me", &SessionView::me), field("later", &SessionView::later),
                      field("following", &SessionView::following), field("activity", &SessionView::activity),
                      field("match", &SessionView::match), field("delay", &SessionView::delay),
                      field("pointers", &SessionView::pointers), field("sounds", &SessionView::sounds));
    }
};

struct ActiveSession {
    SessionView view;
    std::string project_id;

    /// The set that Live had open at the join.
    Path set_path;

    /// The time of the join, as `iso` gives it.
    std::string since;

    /// Tells this join from every other.
    std::uint64_t generation = 0;

    /// The Live link's count of hellos at the join.
    std::uint64_t hellos = 0;
};

/// The people of a session that is live. The rows come from other people and may hold anything.
struct Roster {
    std::vector<Json> peers;

    /// This user's own row, or null.
    Json me;

    /// The peer id of the person whom this user follows.
    std::optional<std::string> following;
};

/// 1 for the first join, and more for each later one.
std::uint64_t next_generation(Collab& collab);

/// The view of that project's session, in whatever state.
std::optional<SessionView> current_session(const Collab& collab, const std::string& project_id);

/// The set of that project's session, while it is live.
std::optional<Path> live_set(const Collab& collab, const std::string& project_id);

/// Nothing unless a session is live.
std::optional<Roster> live_roster(const Collab& collab);

/// The first shared-sound row for the track in that project's session.
std::optional<Json> sound_row(const Collab& collab, const std::string& project_id, const std::string& track);

/// Whether the roster shows nobody but this user.
bool alone_in_session(const SessionView& view);

/// Sends the page "collab://live-session".
void emit_session(App& app, const SessionView& view);

/// Decorates the session's sound rows afresh and shows them to the page, if there are any.
void sounds_changed(Collab& collab);

}  // namespace vendarilo::collab
