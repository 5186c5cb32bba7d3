#pragma once

#include "base/mutex.hpp"

namespace vendarilo::lock_order {

// The one lock order: a thread takes a ranked lock only while every ranked lock that it holds comes earlier here.
// The development builds check it at every lock.

inline constexpr LockRank settings{90, "SETTINGS_LOCK"};
inline constexpr LockRank registry{90, "REGISTRY_LOCK"};

}  // namespace vendarilo::lock_order
