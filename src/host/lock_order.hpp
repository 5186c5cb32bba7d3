#pragma once

#include "base/mutex.hpp"

namespace vendarilo {

/// The one lock order: a thread takes a ranked lock only while every ranked lock that it holds comes earlier here.
/// The development builds check it at every lock.
struct LockOrder {
    // A project's flow.
    static constexpr LockRank project{10, "a project's lock"};
    static constexpr LockRank session_turn{20, "SESSION_TURN"};
    static constexpr LockRank script_installation{25, "SCRIPT_INSTALLATION"};
    static constexpr LockRank engine{30, "ENGINE"};

    // What the live session and the sounds keep.
    static constexpr LockRank active{40, "ACTIVE"};
    static constexpr LockRank owed{42, "OWED"};
    static constexpr LockRank awaited_loads{44, "AWAITED_LOADS"};
    static constexpr LockRank frozen{46, "FROZEN"};
    static constexpr LockRank book{50, "BOOK"};
    static constexpr LockRank shared_sounds{52, "SHARED_SOUNDS_LOCK"};
    static constexpr LockRank live_ids{54, "LIVE_IDS_LOCK"};

    // The Live link.
    static constexpr LockRank live_link{60, "the Live link's state"};
    static constexpr LockRank live_link_writer{62, "the Live link's writer"};
    static constexpr LockRank own_writes{64, "the Live link's own writes"};

    // The drive.
    static constexpr LockRank drive_actions{70, "the drive's ACTIONS"};
    static constexpr LockRank drive_operations{72, "the drive's operations lock"};
    static constexpr LockRank drive_notice{74, "the drive's notice lock"};
    static constexpr LockRank drive_state{76, "the drive's state lock"};

    // Last of all.
    static constexpr LockRank settings{90, "SETTINGS_LOCK"};
    static constexpr LockRank registry{90, "REGISTRY_LOCK"};
};

}  // namespace vendarilo
