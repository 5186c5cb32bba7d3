/*
 * Ends the active session, either because the user leaves the project or because of what Live
 * does. A session is judged and taken out of `ACTIVE` first; then the script is told if need be,
 * the work is kept, and the page gets the final view. `SESSION_TURN` is held throughout, so no
 * join can put a new session in place halfway.
 */
#include "collab/live_session/ending.hpp"

#include <functional>

#include "base/json_file.hpp"
#include "collab/live_session/automatic_share.hpp"
#include "collab/live_session/view.hpp"
#include "collab/state/key_press.hpp"
#include "collab/state/live_work.hpp"

namespace vendarilo::collab::live_session {
namespace {

/// Deciding and taking out happen in one hold of `ACTIVE`, so the session that ends is the one that was judged.
void end_if(Collab& collab, const std::function<std::optional<End>(const ActiveSession&)>& judge) {
    const std::scoped_lock turn(collab.SESSION_TURN);
    std::optional<End> end;
    std::optional<ActiveSession> session;
    if (const auto active = collab.ACTIVE.lock(); *active) {
        end = judge(**active);
        // The swap with an empty optional leaves `ACTIVE` empty. Its lock is released at the end
        // of this block, before the slower work of ending begins.
        if (end) session.swap(*active);
    }
    if (session) end_active(collab, *session, *end);
}

std::optional<End> end_that_live_forces(const live_link::LiveLink& live, const ActiveSession& session) {
    // The order matters: with Live closed there is no script left to tell. A session that began at
    // 3 hellos ends when the count reaches 4, even if the same set is open again.
    if (!live.connected()) return End{"live_closed"};
    if (live.hellos() > session.hellos) return End{"live_restarted", true};
    if (!live.has_open(session.set_path)) return End{"set_changed", true};
    return std::nullopt;
}

void record_end(const ActiveSession& session, const std::string& now) {
    if (!session.set_path.has_parent_path()) return;
    const auto folder = session.set_path.parent_path();
    const auto last_save = live_work(folder);
    // The fingerprint is carried over only if the record on disk has this session's start time.
    // One from an earlier session would describe other work, so it becomes empty.
    const LiveWork work{.fp = last_save && last_save->since == session.since ? last_save->fp : "",
                        .since = session.since,
                        .ended = now,
                        .alone = alone_in_session(session.view)};
    // A failed write does not hold up the ending.
    std::ignore = write_json(live_work_file(folder), work);
}

}  // namespace

void leave(Collab& collab, const std::string& project_id) {
    end_if(collab, [&](const ActiveSession& session) {
        return session.project_id == project_id ? std::optional(End{.tells_script = true}) : std::nullopt;
    });
}

void on_live_changed(Collab& collab) {
    end_if(collab, [&](const ActiveSession& session) { return end_that_live_forces(collab.live, session); });
}

void end_active(Collab& collab, const ActiveSession& session, const End& end) {
    if (end.tells_script) std::ignore = collab.live.send("session_end");
    live_ended(collab, session);
    emit_session(collab.app, final_view(session.view, end.reason));
}

void live_ended(Collab& collab, const ActiveSession& session) {
    // A session that ended while still joining has no live work to record or share.
    if (!session.view.is_live()) return;
    const auto now = iso(collab.app.clock.wall_time());
    record_end(session, now);
    // A save is owed only while Live is there to make it. The share is started either way, with
    // what is on disk.
    if (collab.live.connected()) set_owed(collab, session.set_path);
    save_at_end(collab, session.project_id, session.since, now);
}

}  // namespace vendarilo::collab::live_session
