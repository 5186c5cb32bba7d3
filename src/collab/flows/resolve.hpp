#pragma once

#include <string>

#include "collab/flows/page_answers.hpp"
#include "collab/state/collab.hpp"

namespace vendarilo::collab::flows {

/// Runs a merge that ended in conflicts again, with the user's choices, and answers as getting changes or opening
/// the review does. The choices are an object of texts that only the page and the set engine understand.
Result<ResolveAnswer> resolve(Collab& collab, const std::string& project_id, const std::string& merge_id,
                              const Json& choices);

}  // namespace vendarilo::collab::flows
