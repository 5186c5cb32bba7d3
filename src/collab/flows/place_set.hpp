#pragma once

#include <cstdint>

#include "collab/store/state.hpp"
#include "host/app.hpp"

namespace vendarilo::collab::flows {

/// Whether the user wants another version to take the set's own file, rather than a new one beside it.
bool in_place(App& app);

/// Writes a version's set into the project folder: over the copy's set if the user wants that and it works, and
/// otherwise under a free name with the version's number. Gives the state with the set's names as they then are; the
/// caller saves it, and has kept a copy of the old set before.
Result<State> place_set(App& app, const LocalCopy& copy, const Path& new_set, std::int64_t number);

}  // namespace vendarilo::collab::flows
