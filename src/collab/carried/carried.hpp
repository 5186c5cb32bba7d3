#pragma once

#include <vector>

#include "base/json.hpp"
#include "base/path.hpp"

// Plug-ins whose data was carried into a shared version and is out of date in the local set. The items are the set
// engine's own, kept as they came so that later shares can hand them back. Writers hold the project's lock.
namespace vendarilo::collab::carried {

Path file(const Path& folder);

/// A file that cannot be used reads as empty.
std::vector<Json> stale(const Path& folder);

/// Appends the items that are not listed yet. A damaged file is replaced; one that cannot be read is a failure and
/// stays.
Result<> add(const Path& folder, const std::vector<Json>& items);

/// For when another version takes the place of the local set.
void clear(const Path& folder);

}  // namespace vendarilo::collab::carried
