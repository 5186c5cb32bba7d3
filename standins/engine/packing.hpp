#pragma once

#include "standins/engine/toy_set.hpp"

namespace vendarilo::standin {

/// Copies the samples that lie elsewhere into the project folder, writes the set with paths relative to that folder,
/// and gives its manifest. A sample that is not on disk keeps its entry of the base manifest, if it has one.
Result<Json> pack_set(const Path& set, const Path& project_folder, const Path& out, const Json& base_manifest);

/// The "tracks" of a manifest.
Json track_entries(const ToySet& set);

}  // namespace vendarilo::standin
