#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "base/mutex.hpp"
#include "base/path.hpp"
#include "base/result.hpp"
#include "collab/store/state.hpp"

namespace vendarilo::collab {

class HeldState;
class HeldFile;

/// A project's lock, held for as long as this object lives, with the project that it was taken for: the project's id
/// and the folder of its copy on this computer. What a function that takes one works on, it reaches through it: the
/// copy's state (`state`, `save_state`) and its files (`file`), so that one project's lock never travels with another
/// project's data.
class [[nodiscard]] HeldProject {
public:
    const std::string& project_id() const { return project_id_; }
    const Path& folder() const { return folder_; }

    /// The copy's state as it is on disk now.
    Result<HeldState> state() const&;
    Result<HeldState> state() const&& = delete;

    Result<> save_state(const State& state) const;

    /// A file or folder of the copy, at a "/"-separated path below its folder, such as the set's name.
    HeldFile file(std::string_view relative) const&;
    HeldFile file(std::string_view relative) const&& = delete;

private:
    friend class ProjectLocks;

    HeldProject(Mutex& mutex, std::string project_id, Path folder)
        : lock_(mutex), project_id_(std::move(project_id)), folder_(std::move(folder)) {}

    std::unique_lock<Mutex> lock_;
    std::string project_id_;
    Path folder_;
};

/// The held project's state, read under its lock. Only the held project hands one out, and it lives no longer than the
/// lock.
class HeldState {
public:
    const HeldProject& held() const { return *held_; }

    const State& operator*() const { return state_; }
    const State* operator->() const { return &state_; }

    /// The project's set file, as this state names it.
    HeldFile set() const;

    /// For what reads the copy without needing its lock.
    LocalCopy copy() const { return {held_->folder(), state_}; }

private:
    friend class HeldProject;

    HeldState(const HeldProject& held, State state) : held_(&held), state_(std::move(state)) {}

    const HeldProject* held_;
    State state_;
};

/// A file inside the held project's folder. Only the held project hands one out, and it lives no longer than the lock.
class HeldFile {
public:
    const HeldProject& held() const { return *held_; }
    const Path& path() const { return path_; }

private:
    friend class HeldProject;

    HeldFile(const HeldProject& held, Path path) : held_(&held), path_(std::move(path)) {}

    const HeldProject* held_;
    Path path_;
};

}  // namespace vendarilo::collab
