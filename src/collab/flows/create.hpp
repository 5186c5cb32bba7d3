#pragma once

#include <string_view>

#include "collab/flows/page_answers.hpp"
#include "collab/state/collab.hpp"

namespace vendarilo::collab::flows {

/// Makes a shared project of the set: packs it into a new project folder, posts that as the first version and opens
/// it in Live. The chosen set stays as it is. Unless the user confirms, a set that lacks files only gets them listed.
Result<CreateAnswer> create(Collab& collab, const Path& set, std::string_view name, bool confirm);

}  // namespace vendarilo::collab::flows
