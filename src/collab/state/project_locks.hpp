#pragma once

#include <map>
#include <mutex>
#include <string>

#include "base/guarded.hpp"

namespace vendarilo::collab {

/// A project's lock, held for as long as this object lives. A function that takes one as a parameter can only be
/// called with the lock held.
class [[nodiscard]] HeldProject {
private:
    friend class ProjectLocks;

    explicit HeldProject(std::mutex& mutex) : lock_(mutex) {}

    std::unique_lock<std::mutex> lock_;
};

/// One lock for each project, made when it is first asked for.
class ProjectLocks {
public:
    HeldProject hold(const std::string& project_id) {
        // Entries are never removed, so the wait for the project can happen outside the map's lock.
        auto& mutex = (*mutexes_.lock())[project_id];
        return HeldProject(mutex);
    }

private:
    Guarded<std::map<std::string, std::mutex>> mutexes_;
};

}  // namespace vendarilo::collab
