#pragma once

#include <optional>

#include "base/json_fields.hpp"
#include "collab/state/collab.hpp"

// Keeps Live's set saved by pressing Cmd+S for the user: every twenty seconds when switched on, and otherwise every
// minute of live work. Live work also saves after each playback.
namespace vendarilo::collab::autosave {

struct AutoSaveStatus {
    bool on = false;

    /// Whether the system lets the application press keys.
    bool accessibility = false;

    /// The seconds between the saves of live work while autosave is off.
    std::int64_t live_every = 0;

    static auto json_fields() {
        return fields(field("on", &AutoSaveStatus::on), field("accessibility", &AutoSaveStatus::accessibility),
                      field("liveEvery", &AutoSaveStatus::live_every));
    }
};

/// What autosave remembers from one tick to the next.
struct History {
    std::optional<Instant> last_press;

    /// Live has played since then, or has not said that it stood still.
    bool played = false;
};

/// Starts the thread that ticks every five seconds.
void start(Collab& collab);

/// Presses the save key if a save is due and the press cannot disturb the user.
void tick(Collab& collab, History& history);

/// Switching it on asks the system for the permission, if that is still lacking.
Result<AutoSaveStatus> set_autosave(App& app, bool on);
AutoSaveStatus autosave_status(App& app);

}  // namespace vendarilo::collab::autosave
