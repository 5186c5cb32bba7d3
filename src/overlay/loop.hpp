#pragma once

#include <optional>
#include <vector>

#include "overlay/overlay.hpp"
#include "overlay/own_pointer.hpp"
#include "overlay/picker.hpp"

namespace vendarilo::overlay {

/// The work of the overlay's thread, and all that it remembers from frame to frame.
class Loop {
public:
    Loop(App& app, Overlay& overlay, SendPointer send);

    /// One round, with an empty roster while no session is live. Gives the time to sleep until the next.
    Duration tick(const Roster& roster);

private:
    void refresh_settings();
    void rest();
    void ask_for_trust();

    /// One frame.
    void step(const Roster& roster, const std::vector<Person>& others);
    std::vector<Mark> marks(const std::vector<Person>& others, const LiveWindow& window);

    App& app_;
    Overlay& overlay_;

    std::optional<Instant> settings_read_at_;
    bool shows_pointers_ = true;
    bool trusted_ = false;

    WindowTracker tracker_;
    OwnPointer own_pointer_;
    Following following_;
    Picker picker_;
    Layer layer_;
};

}  // namespace vendarilo::overlay
