#pragma once

#include <functional>

#include "collab/drafts/poll.hpp"
#include "collab/state/collab.hpp"

namespace vendarilo::collab {

/// The ways from the collaboration side up to the rest of the application. They are called on background threads.
struct Listeners {
    drafts::NoticeListener on_notice = [](const auto&) {};
    std::function<void(const live_link::Event::Pointer&)> on_pointer;
};

/// Who hears what the Live script reports.
live_link::Listener link_listener(Collab& collab, const Listeners& listeners);

/// Starts the Live link, the drafts worker and the status poll, once, and returns without waiting for their work.
void start(Collab& collab, const Listeners& listeners);

}  // namespace vendarilo::collab
