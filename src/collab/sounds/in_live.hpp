#pragma once

#include <string>

#include "collab/state/collab.hpp"

// What a share has Live do by key press, and how it knows that Live has done it.
namespace vendarilo::collab::sounds {

enum class Want { Frozen, Unfrozen };

/// Returns once the track is as wanted, which may take five minutes. `name` is for the failure's sentence.
Result<> freeze(Collab& collab, const std::string& track, Want want, const std::string& name);

/// Whether the set's file changed within a minute of the key press, and then stayed the same for a second.
bool save(App& app, const Path& set);

}  // namespace vendarilo::collab::sounds
