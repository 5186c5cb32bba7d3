/*
 * Connects what the Live link hears to the drafts and live-session code, and sets the background
 * work going.
 */
#include "collab/start.hpp"

#include "collab/drafts/awaiting_load.hpp"
#include "collab/drafts/saves.hpp"
#include "collab/drafts/worker_thread.hpp"
#include "collab/live_script/script_commands.hpp"
#include "collab/live_session/ending.hpp"
#include "collab/live_session/running.hpp"

namespace vendarilo::collab {

// The handlers keep `collab` by reference, so it must outlive the link.
live_link::Listener link_listener(Collab& collab, const Listeners& listeners) {
    return {
        .changed =
            [&collab](const live_link::Event::Changed&) {
                // One change in Live serves two listeners: the drafts side is told first, then the
                // live session.
                drafts::note_set_in_live(collab);
                live_session::on_live_changed(collab);
            },
        .script_state =
            [&collab](const live_link::Event::ScriptState& report) {
                live_session::on_script_state(collab, report.message);
            },
        .pointer = listeners.on_pointer,
        .saved = [&collab](const live_link::Event::Saved& save) { drafts::on_saved(collab, save.path, save.uids); },
    };
}

void start(Collab& collab, const Listeners& listeners) {
    live_script::refresh_live_script(collab);
    // The link is given its complete listener as it starts, so there is no time at which it runs
    // without handlers.
    live_link::start(collab.live, link_listener(collab, listeners));
    drafts::start_worker(collab);
    drafts::start_poll(collab, listeners.on_notice);
}

}  // namespace vendarilo::collab
