/*
 * Takes the script's reports into the active session and passes the user's choices back. A report
 * becomes a new view under the lock on `ACTIVE`, and the page is told after that lock is released.
 * `SESSION_TURN` is held around both steps, so the page gets the views in the order in which they
 * were applied. A report that the script has left also empties `ACTIVE` and sets off the work that
 * follows an end.
 */
#include "collab/live_session/running.hpp"

#include "account/settings.hpp"
#include "collab/live_session/ending.hpp"
#include "collab/live_session/view.hpp"
#include "collab/sounds/following.hpp"

namespace vendarilo::collab::live_session {
namespace {

struct AppliedReport {
    SessionView view;

    /// The session as it was before, when the report says that the script left it.
    std::optional<ActiveSession> ended;
};

// Gives nothing when no session is active, so a late report cannot bring one back.
std::optional<AppliedReport> apply_report(Collab& collab, const Json& report, bool pointers) {
    const auto active = collab.ACTIVE.lock();
    if (!*active) return std::nullopt;

    auto view = reported_view((*active)->view, report);
    view.pointers = pointers;
    if (view.sounds) decorate(collab, *view.sounds);
    // Emptying `ACTIVE` under its lock hands the old session to one caller only, so its end is
    // handled once. The stored view is still the one from before this report.
    if (view.state == "left") return AppliedReport{view, std::exchange(*active, std::nullopt)};
    (*active)->view = view;
    return AppliedReport{view};
}

std::optional<SessionView> apply_pointers(Collab& collab, bool pointers) {
    const auto active = collab.ACTIVE.lock();
    if (!*active) return std::nullopt;
    (*active)->view.pointers = pointers;
    return (*active)->view;
}

}  // namespace

void on_script_state(Collab& collab, const Json& message) {
    // That is the script's farewell to the session before this one.
    if (member(message, "state") == "left" && member(message, "error") == "replaced") return;

    const std::scoped_lock turn(collab.SESSION_TURN);
    const auto applied = apply_report(collab, message, pointers_on(collab.app));
    if (!applied) return;
    // `apply_report` has let go of `ACTIVE` by now, and the page hears of the end only after this.
    if (applied->ended) live_ended(collab, *applied->ended);

    const auto& view = applied->view;
    emit_session(collab.app, view);
    if (view.is_live() && view.sounds) sounds::on_rows(collab, view.project_id, *view.sounds);
}

bool pointers_on(App& app) { return load_settings(app).live_pointers; }

Result<> set_pointers(Collab& collab, bool on) {
    TRY(update_settings(collab.app, [&](Settings& settings) { settings.live_pointers = on; }));

    const std::scoped_lock turn(collab.SESSION_TURN);
    // Reads the stored setting again instead of using `on`: when two calls overlap, the later turn
    // still shows what was saved last.
    if (const auto view = apply_pointers(collab, pointers_on(collab.app))) emit_session(collab.app, *view);
    return {};
}

Result<> follow(Collab& collab, const std::string& project_id, const std::optional<std::string>& peer) {
    if (!current_session(collab, project_id)) return fail("You are not in live work.");
    return collab.live.send("follow", {{"peer", as_json(peer)}});
}

}  // namespace vendarilo::collab::live_session
