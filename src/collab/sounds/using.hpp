#pragma once

#include <string>

#include "collab/state/collab.hpp"

namespace vendarilo::collab::sounds {

/// Downloads the files of another person's sound and has the script place them on the track, unless the row has been
/// replaced or the user has turned the sound off meanwhile. The track's row shows the work and its failure.
Result<> get(Collab& collab, const std::string& project_id, const Path& folder, const Json& row);

/// Plays the track's shared sound, or takes it off the track. The choice holds for the rest of the live work, also
/// when this fails.
Result<> choose(Collab& collab, const std::string& project_id, const std::string& track, bool on);

}  // namespace vendarilo::collab::sounds
