#pragma once

#include "base/path.hpp"
#include "standins/service/service.hpp"

namespace vendarilo::standin {

/// Lets the project page play the parts that one person at one computer lacks. The first two take {"track", "notes"}:
///
/// - POST /rehearsal/save makes that edit in the stand-in Live of `home`, and saves.
/// - POST /rehearsal/{project}/share puts that edit of the head into main, as bob@example.com, who needs an account.
/// - POST /rehearsal/{project}/members {"email"} makes that address an editor of the project.
void add_rehearsal_routes(Service& service, const Path& home);

}  // namespace vendarilo::standin
