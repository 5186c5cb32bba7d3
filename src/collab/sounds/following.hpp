#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "collab/sounds/sound_files.hpp"
#include "collab/state/collab.hpp"

namespace vendarilo::collab::sounds {

/// Takes the sound rows of each report of a session that is live, and returns at once. On a thread of its own it
/// then gets the wanted sounds that are new or have changed, and, the first time, offers this user's earlier sounds.
void on_rows(Collab& collab, const std::string& project_id, const std::vector<Json>& rows);

/// Whether the row's sound is to be played here. Unless the user has chosen, it is, except on a track of their own
/// whose instrument they have.
bool wants(const Json& row, const PluginNames& lacking, std::optional<bool> choice);

/// The recorded sounds of this user's own tracks that nobody shares now, each with the id that its track has today.
std::vector<std::pair<std::string, Shared>> to_offer(const std::vector<Json>& rows, SharedSounds shared,
                                                     const PluginNames& lacking);

}  // namespace vendarilo::collab::sounds
