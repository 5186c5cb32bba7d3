#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "collab/live_session/relay.hpp"
#include "collab/state/collab.hpp"
#include "collab/store/state.hpp"

namespace vendarilo::collab::live_session {

/// What the local set needs before a session can start.
enum class Route {
    /// It has changes on top of the start version, which are shared first.
    Share,
    /// It comes out of the live work in which the start version was made, so it is shared although its base is older.
    ShareBehind,
    /// It gives way to the start version.
    Switch,
};

struct StartPoint {
    /// The local set is the start version already.
    struct AtBase {
        std::string version_id;
    };

    struct Version {
        std::string version_id;
        std::int64_t number = 0;
        Route route = Route::Switch;

        /// The session could start from the local set instead: nobody is in the room, and the set may go into main.
        bool local_set_may_lead = false;
    };

    std::variant<AtBase, Version> way;
};

/// A session starts from the version that the room is working on, or else from the newest one in main.
Result<StartPoint> way_to_start(Collab& collab, const Api& api, const LocalCopy& copy, const RoomInfo& room,
                                const Json& fingerprint);

/// Fails unless the version is in main, so the answer always has a number.
Result<api::VersionDetail> version_detail(const Api& api, const std::string& project_id, const std::string& version_id);

}  // namespace vendarilo::collab::live_session
