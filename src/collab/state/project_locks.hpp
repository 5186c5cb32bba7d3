#pragma once

#include <map>
#include <mutex>
#include <string>

#include "base/guarded.hpp"
#include "base/path.hpp"
#include "base/result.hpp"
#include "host/lock_order.hpp"

namespace vendarilo::collab {

/// A project's lock, held for as long as this object lives, with the project that it was taken for: the project's id
/// and the folder of its copy on this computer. A function that takes one can only be called with the lock held, and
/// works on that project and that folder.
class [[nodiscard]] HeldProject {
public:
    const std::string& project_id() const { return project_id_; }
    const Path& folder() const { return folder_; }

private:
    friend class ProjectLocks;

    HeldProject(Mutex& mutex, std::string project_id, Path folder)
        : lock_(mutex), project_id_(std::move(project_id)), folder_(std::move(folder)) {}

    std::unique_lock<Mutex> lock_;
    std::string project_id_;
    Path folder_;
};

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
