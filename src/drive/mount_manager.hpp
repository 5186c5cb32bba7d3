#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "base/monitor.hpp"
#include "drive/listener.hpp"
#include "drive/mount_point.hpp"
#include "drive/mount_state.hpp"
#include "drive/rclone/sidecar.hpp"
#include "host/app.hpp"
#include "host/lock_order.hpp"

namespace vendarilo::drive {

/// One process of the drive program.
struct Running {
    rclone::Rc rc;
    rclone::MountChild process;
    MountPoint mount_point;

    /// Given by the manager, and never twice.
    std::uint64_t id = 0;
};

/// Owns the drive: its state, its location and the one drive program that may run.
///
/// Every stop begins a new generation, and every start is a stop followed by a supervising thread for that generation.
/// What a thread reports for an older generation is refused, so no thread is ever cancelled: it finds out and ends.
///
/// Starting and stopping wait for the program to end, so `SETTINGS_LOCK` is never held over a call.
class MountManager {
public:
    MountManager(App& application, DriveListener& shell) : app(application), listener(shell) {}
    ~MountManager();

    App& app;
    DriveListener& listener;

    /// The system's preferences are written once in a run of the application.
    std::once_flag DEFAULTS;

    /// Held by each of the user's drive actions from its change of the settings to its start or stop, so that what
    /// the settings say always agrees with what the drive will be.
    Mutex ACTIONS{LockOrder::drive_actions};

    MountState state() const;

    /// Where a connecting or mounted drive is.
    std::optional<std::string> active_location() const;

    /// The process id of the drive program that runs, if one does.
    std::optional<pid_t> program_id() const;

    /// The state once it has settled, or at the limit.
    MountState wait_settled(Duration limit);

    /// Returns while the drive is still connecting.
    void start(const std::string& location);

    /// Starts a connecting or mounted drive anew; false for any other.
    bool restart_active();

    /// Returns once the program and its mount are gone. The new state, with no storage-limit notice, is told at once.
    void stop(MountState new_state);

    /// Stops the drive for good: no later start has any effect.
    void quit();

    /// Runs work that no start or stop may overlap.
    void exclusive(const std::function<void()>& work);

    // For the threads of one start. Each answers false, or nothing, and does nothing when that start is over.

    bool is_current(std::uint64_t generation) const;
    bool set_state(std::uint64_t generation, MountState new_state);
    bool stop_if_current(std::uint64_t generation, MountState new_state);

    /// Sleeps, but no longer than the start lasts.
    bool wait_while_current(std::uint64_t generation, Duration pause);

    /// The tray's storage-limit notice, which only the current start may set: the log of a program that is being
    /// stopped still tells of its last refusals.
    void set_limit_notice(std::uint64_t generation, const std::optional<std::string>& notice);

    /// Calls `spawn` and takes charge of its process in one step, so that no stop can fall between the two.
    Result<std::optional<Running>> begin_run(std::uint64_t generation, const std::function<Result<Running>()>& spawn);

    /// Cleans up after a process that ended by itself. Its log is complete afterwards.
    bool end_run(std::uint64_t generation);

    // For the watcher of one process, which counts only while that process is the mounted one.

    bool watcher_may_run(std::uint64_t run_id) const;
    bool wait_while_mounted(std::uint64_t run_id, Duration pause);
    void set_note(std::uint64_t run_id, const std::optional<std::string>& note);

    /// What the start has written back of the copies that its programs were not trusted with. It shows while the drive
    /// is mounted and the service can be reached, until the next stop.
    void set_recovered(std::uint64_t run_id, const std::string& note);

private:
    struct Inner {
        MountState state;
        std::optional<Running> running;
        std::optional<std::string> location;
        std::uint64_t generation = 0;
        std::uint64_t runs = 0;
        std::optional<std::string> reachability;
        std::optional<std::string> recovered;

        bool is_mounted_by(std::uint64_t run_id) const;

        /// Whether the note changed.
        bool show_notes();
    };

    using HeldOps = std::scoped_lock<Mutex>;

    void start_locked(const HeldOps& held, const std::string& location);
    void stop_locked(const HeldOps& held, MountState new_state);
    void ask_to_quit(const Running& run);
    void clean_up(const Running& run);

    void clear_limit_notice();

    /// Held over a whole start or stop, and taken before `inner_`.
    Mutex ops_{LockOrder::drive_operations};

    /// Held from a start's look at its generation to its notice, and by a stop's clearing, so that a start that has
    /// ended can never show its notice after the stop cleared it. Taken before `inner_`.
    Mutex notice_{LockOrder::drive_notice};
    Monitor<Inner> inner_{LockOrder::drive_state};
    std::atomic<bool> quitting_ = false;
};

}  // namespace vendarilo::drive
