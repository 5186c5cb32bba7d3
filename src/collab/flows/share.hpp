#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "collab/engine/manifest.hpp"
#include "collab/flows/page_answers.hpp"
#include "collab/state/collab.hpp"
#include "collab/store/state.hpp"

namespace vendarilo::collab::flows {

/// What a share does when the set lacks something that the head has. Every kind but `Plain` first carries over the
/// plug-in data that can be carried, and judges by what is left.
struct ShareMode {
    enum Kind {
        /// Does not look.
        Plain,
        /// Posts nothing, and answers with what would be lost.
        Ask,
        /// The user has been asked, and accepts the loss.
        Sure,
        /// Keeps the version beside the head instead of replacing it.
        Check,
        /// Like `Check`, and also keeps it when the head is somebody's work from outside the live session.
        LiveEnd,
    };

    Kind kind = Plain;

    /// The span of the live session, as `iso` gives times. Only for `LiveEnd`.
    std::string since;
    std::string until;
};

/// The set became a kept version beside the head, which stays. Only `Check` and `LiveEnd` keep one, so the page never
/// receives this answer.
struct KeptBeside {
    bool kept = true;
    InKeyOrder<std::vector<engine::Lost>> lost;
    std::optional<std::int64_t> number;

    static auto json_fields() {
        return fields(field("kept", &KeptBeside::kept), field("lost", &KeptBeside::lost),
                      field("number", &KeptBeside::number));
    }
};

using ShareAnswer = std::variant<Shared, Behind, NothingToShare, Losing, KeptBeside>;

/// Posts the set as it is on disk as a new version, under the project's lock. `live` allows that although the head
/// has moved on from the copy's base.
Result<ShareAnswer> share_on(Collab& collab, const std::string& project_id, std::string_view note, bool live,
                             const ShareMode& mode);

/// A draft that the service has.
struct Took {
    std::string draft;
    Path packed;
    engine::Manifest manifest;
};

/// The copy's last posted draft, unless it is the same as the base.
Result<std::optional<Took>> draft_to_share(Collab& collab, const Path& folder, const State& state);

}  // namespace vendarilo::collab::flows
