/*
 * Runs a thread that wakes every five seconds and presses Live's save key when a save is owed or
 * due. The two are separate questions: an owed save needs neither the setting nor live work.
 * History belongs to that thread and changes its last press only when a press succeeds, so a
 * blocked save is tried again at the next tick.
 */
#include "collab/autosave/autosave.hpp"

#include "account/settings.hpp"
#include "collab/state/key_press.hpp"

namespace vendarilo::collab::autosave {
namespace {

constexpr Duration tick_period = 5s;
constexpr Duration period_when_on = 20s;
constexpr Duration period_in_live_work = 60s;

/// A save is owed only for as long as Live has that set open.
bool is_still_owed(Collab& collab) {
    const auto owed = collab.OWED.lock();
    if (*owed && !collab.live.has_open(**owed)) owed->reset();
    return owed->has_value();
}

bool is_due(Collab& collab, const History& history) {
    const bool on = load_settings(collab.app).live_autosave;
    const bool in_live_work = live_roster(collab).has_value();
    if (!on && !in_live_work) return false;
    // Without an earlier press a save is due at once, and after playback in live work it does not
    // wait for the period.
    if (!history.last_press || (in_live_work && history.played)) return true;
    return collab.app.clock.now() - *history.last_press >= (on ? period_when_on : period_in_live_work);
}

/// For a set without a file, the key would bring up a dialog.
bool can_save_quietly(const live_link::LiveLink& live) {
    // An unknown playing state also blocks the press, since only an explicit false passes.
    return live.connected() && live.playing() == false && live.set_path() && !live.holds_replaced_set();
}

}  // namespace

void start(Collab& collab) {
    // The thread keeps a reference, so collab must outlive it. The loop ends when sleep_for
    // returns false.
    collab.app.threads.spawn("autosave", [&collab] {
        History history;
        while (collab.app.clock.sleep_for(tick_period)) tick(collab, history);
    });
}

void tick(Collab& collab, History& history) {
    if (collab.BUSY) return;
    // Noted before the checks below, so that playback counts even in a tick that cannot save.
    if (collab.live.connected() && collab.live.playing() != false) history.played = true;
    if (!is_still_owed(collab) && !is_due(collab, history)) return;

    auto& app = collab.app;
    if (can_save_quietly(collab.live) && app.input.may_post_events() && press_if_clear(app, LiveShortcut::Save)) {
        history = {.last_press = app.clock.now(), .played = false};
        set_owed(collab, std::nullopt);
    }
}

Result<AutoSaveStatus> set_autosave(App& app, bool on) {
    // If the setting cannot be stored, this returns before the system is asked for permission.
    TRY(update_settings(app, [&](Settings& settings) { settings.live_autosave = on; }));
    if (on && !app.input.may_post_events()) app.input.request_post_access();
    return autosave_status(app);
}

AutoSaveStatus autosave_status(App& app) {
    return {load_settings(app).live_autosave, app.input.may_post_events(), period_in_live_work / 1s};
}

}  // namespace vendarilo::collab::autosave
