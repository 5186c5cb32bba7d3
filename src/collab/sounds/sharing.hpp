#pragma once

#include <string>

#include "collab/state/collab.hpp"

namespace vendarilo::collab::sounds {

/// Lets the others in the live session hear a track without its plug-in: has Live freeze the track and save, takes
/// the frozen audio, has Live unfreeze it again, uploads the audio and hands it to the script. The track's row shows
/// each step. Only one share at a time works in Live; another fails at once.
Result<> share(Collab& collab, const std::string& project_id, const std::string& track);

/// Takes this user's sound of the track back, and does not offer it again in later sessions.
Result<> stop(Collab& collab, const std::string& project_id, const std::string& track);

}  // namespace vendarilo::collab::sounds
