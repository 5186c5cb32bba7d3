#pragma once

#include <string>

#include "collab/engine/manifest.hpp"
#include "collab/service/api.hpp"

namespace vendarilo::collab::drafts {

/// Whether the service lacks a blob of this packed set that is no longer on disk as the manifest lists it. False in
/// any doubt. It looks at every file of the set, and reads those that changed since the project's hash cache learnt
/// them, so it is for after a failure.
bool needs_lost_file(const Api& api, const std::string& project_id, const Path& folder, const Path& packed,
                     const engine::Manifest& manifest);

}  // namespace vendarilo::collab::drafts
