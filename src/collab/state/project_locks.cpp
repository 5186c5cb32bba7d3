#include "collab/state/project_locks.hpp"

#include "host/lock_order.hpp"

namespace vendarilo::collab {

Result<HeldProject> ProjectLocks::hold(std::string project_id, Path folder) {
    // Entries are never removed, so the wait for the project can happen outside the map's lock.
    auto& mutex = mutexes_.lock()->try_emplace(project_id, LockOrder::project).first->second;
    HeldProject held(mutex, std::move(project_id), std::move(folder));

    // The folder may have gone to another project between its lookup and the wait.
    if (const auto state = held.state(); state && (*state)->project_id != held.project_id()) {
        return fail("Open this project on this computer first.");
    }
    return held;
}

}  // namespace vendarilo::collab
