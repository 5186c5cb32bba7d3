#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/json.hpp"
#include "base/path.hpp"

namespace vendarilo::collab::live_link {

struct Event {
    /// The script said hello or went away, or Live has another set open.
    struct Changed {};

    /// The user saved a set. The application's own writes are not reported.
    struct Saved {
        Path path;
        std::optional<Json> uids;
    };

    /// A whole session_state message.
    struct ScriptState {
        Json message;
    };

    /// Where another person in the live session points. `ptr` may be of any shape.
    struct Pointer {
        std::string peer;
        Json ptr;
    };
};

/// How the link reaches the layers above it. Any member may stay empty.
struct Listener {
    /// These run one at a time on the link's own thread, which reads nothing meanwhile.
    std::function<void(const Event::Changed&)> changed;
    std::function<void(const Event::ScriptState&)> script_state;
    std::function<void(const Event::Pointer&)> pointer;

    /// Runs on a new thread for each save, so it may take its time.
    std::function<void(const Event::Saved&)> saved;
};

}  // namespace vendarilo::collab::live_link
