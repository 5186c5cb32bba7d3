#pragma once

#include <cstdint>
#include <vector>

#include "collab/sounds/context.hpp"
#include "collab/transfer/upload.hpp"

namespace vendarilo::collab::sounds {

/// A track's sound, ready to be shared.
struct Made {
    /// One for each audio file, however many clips play it.
    std::vector<transfer::Upload> uploads;
    Json clips = Json::array();
};

/// Copies the audio of a frozen track of the saved set into the project's metadata, where unfreezing cannot take it.
Result<Made> collect(Collab& collab, const Place& place, std::uint64_t track_index);

}  // namespace vendarilo::collab::sounds
