#pragma once

#include "standins/service/service.hpp"

namespace vendarilo::standin {

/// Adds the version that the request describes, or refuses it: "behind", "files_removed", "missing_files",
/// "version_mismatch", "review_required", "review_closed" or "invalid_request".
Response post_version(const ProjectCall& call);

}  // namespace vendarilo::standin
