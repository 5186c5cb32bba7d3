#pragma once

#include <map>
#include <string>

#include "base/guarded.hpp"
#include "base/path.hpp"
#include "base/result.hpp"
#include "collab/state/held_project.hpp"
#include "host/lock_order.hpp"

namespace vendarilo::collab {

/// One lock for each project, made when it is first asked for.
class ProjectLocks {
public:
    /// Waits for the project and takes it, for its copy in that folder. Fails when the folder's state names another
    /// project by then, whose flows take that one's lock; a state that cannot be read is left to the flow.
    Result<HeldProject> hold(std::string project_id, Path folder);

private:
    Guarded<std::map<std::string, Mutex>> mutexes_;
};

}  // namespace vendarilo::collab
