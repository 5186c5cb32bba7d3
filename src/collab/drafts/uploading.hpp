#pragma once

#include <string>

#include "collab/service/api.hpp"
#include "collab/state/collab.hpp"

namespace vendarilo::collab::drafts {

struct FlushError {
    enum class Kind {
        /// The draft stays first in the queue, and a later try may succeed.
        Temporary,
        /// The only draft of the queue needs something that is gone. It stays until a later draft takes its place.
        Lost,
        /// The service will not have the draft. It was dropped, and the queue's "stopped" says why.
        Refused,
    };

    Kind kind = Kind::Temporary;
    std::string message;
};

/// Uploads and posts the held project's queued drafts in order, up to the first that fails, with "upload" progress to
/// the page. An empty queue whose last draft was refused fails with that refusal again.
Result<void, FlushError> flush_locked(const HeldProject& held, const Api& api);

/// Makes sure that the service has the set as it is on disk, as the copy's last draft. The state on disk changes.
Result<> catch_up_locked(Collab& collab, const HeldProject& held, const Api& api);

}  // namespace vendarilo::collab::drafts
