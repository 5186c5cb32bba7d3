#pragma once

#include <optional>
#include <string>

#include "collab/state/collab.hpp"

// What sharing a sound and using one both need to know, and how both tell the page how they are getting on.
namespace vendarilo::collab::sounds {

struct Place {
    Path folder;
    Path set;
};

/// Where the project's live work goes on. Fails unless it does.
Result<Place> here(Collab& collab, const std::string& project_id);

/// The plug-ins of the project's base version that this computer lacks. The engine is asked once in each live work;
/// if it cannot tell, there are none.
PluginNames lacking(Collab& collab, const Path& folder);

/// Replaces the track's note, and shows the page the rows with it.
void note(Collab& collab, const std::string& track, SoundNote next);

/// Notes that the work on the track is over, with its failure if it had one, and passes the outcome on.
Result<> note_outcome(Collab& collab, const std::string& track, Result<> outcome);

}  // namespace vendarilo::collab::sounds
