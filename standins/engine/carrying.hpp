#pragma once

#include <string>
#include <vector>

#include "standins/engine/toy_set.hpp"

namespace vendarilo::standin {

/// Items are {"track", "device", "format", "what"}, where "what" is "track", "device" or "settings".
struct ToyCarry {
    /// Mine, with what was carried.
    ToySet set;
    std::vector<Json> carried;
    std::vector<Json> lost;

    /// For each carried item, what mine still holds in its place.
    std::vector<Json> stale;
};

/// Finds what theirs has and mine lacks without its musician having chosen so: what they added or changed since the
/// base, the settings of `absent` plug-ins, and what an earlier carry left `stale`. Plug-ins and their settings are
/// carried over; whole tracks, and settings that both sides changed, are lost.
ToyCarry carry_plugins(const ToySet& base, const ToySet& mine, const ToySet& theirs,
                       const std::vector<std::string>& absent, const std::vector<Json>& stale);

}  // namespace vendarilo::standin
