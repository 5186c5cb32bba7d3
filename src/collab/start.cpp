#include "collab/start.hpp"

#include "collab/drafts/saves.hpp"
#include "collab/drafts/worker_thread.hpp"

namespace vendarilo::collab {

live_link::Listener link_listener(Collab& collab, const Listeners& listeners) {
    return {
        .pointer = listeners.on_pointer,
        .saved = [&collab](const live_link::Event::Saved& save) { drafts::on_saved(collab, save.path, save.uids); },
    };
}

void start(Collab& collab, const Listeners& listeners) {
    live_link::start(collab.live, link_listener(collab, listeners));
    drafts::start_worker(collab);
    poll::start(collab, listeners.on_notice);
}

}  // namespace vendarilo::collab
