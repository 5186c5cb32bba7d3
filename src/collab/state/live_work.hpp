#pragma once

#include <optional>
#include <string>

#include "base/json_fields.hpp"
#include "collab/state/collab.hpp"

namespace vendarilo::collab {

/// What a project remembers of its last live session, for the next join.
struct LiveWork {
    /// The set's fingerprint at the last save of the session; empty when there was none.
    std::string fp;

    std::string since;
    std::optional<std::string> ended;
    bool alone = false;

    static auto json_fields() {
        return fields(field("fp", &LiveWork::fp).or_default(), field("since", &LiveWork::since),
                      field("ended", &LiveWork::ended), field("alone", &LiveWork::alone).or_default());
    }
};

Path live_work_file(const Path& folder);

/// Nothing when the record is missing or cannot be read.
std::optional<LiveWork> live_work(const Path& folder);

/// Records a save of the project's set, if the project's session is live.
void note_live_save(Collab& collab, const Path& folder, const std::string& project_id, const std::string& fingerprint);

}  // namespace vendarilo::collab
