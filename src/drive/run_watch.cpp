/*
 * Follows one run of the drive program, from a spawned process to a mounted drive to its end. Each
 * turn of the loop first checks whether the process exited and then, until the drive counts as
 * mounted, takes one step: look for the mount point, start a listing of it, or read that listing's
 * answer. The first listing that succeeds declares the mount and hands the watcher and the
 * write-back to threads of their own, after which the loop waits for the exit. A step that gives
 * up leaves its verdict in the shared end_, whose default means that the start is over.
 */
#include "drive/run_watch.hpp"

#include "drive/cache.hpp"
#include "drive/recovery.hpp"
#include "drive/watcher.hpp"

namespace vendarilo::drive {
namespace {

constexpr auto tick_period = 250ms;
constexpr auto mount_limit = 30s;

class RunWatch {
public:
    RunWatch(MountManager& manager, std::uint64_t generation, const Running& run, const SignIn& sign_in)
        : manager_(manager), generation_(generation), run_(run), sign_in_(sign_in) {}

    RunEnd until_it_ends() {
        while (manager_.wait_while_current(generation_, tick_period)) {
            // The exit is looked for before any step, so a program that died is reported as Exited
            // and not as a mount that failed to appear. One that never mounted reports 0s.
            if (run_.process.child->try_wait()) return {RunEnd::Exited, mounted_at_ ? now() - *mounted_at_ : 0s};
            if (!mounted_at_ && !await_mount()) break;
        }
        return std::move(end_);
    }

private:
    Instant now() const { return manager_.app.clock.now(); }

    /// One step on the way to a mounted drive. Like the steps below, it answers false when it gave the start up.
    bool await_mount() {
        if (!seen_) return look_for_mount_point();
        if (!probe_) {
            // One listing runs at a time: the next starts only after the last was read and its
            // pause has passed.
            if (now() >= probes_.due()) probe_ = spawn_list_probe(manager_.app, run_.mount_point.folder());
            return true;
        }

        const auto listed = probe_->copy();
        if (!listed) return true;
        probe_.reset();
        if (!*listed) return explain_failed_listing();
        declare_mounted();
        return true;
    }

    /// A program that cannot use a copy in its cache tries again and again, and never mounts.
    bool look_for_mount_point() {
        seen_ = run_.mount_point.is_mounted();
        // The limit covers only the appearance of the mount point. Once that is seen, failed
        // listings are tried again for as long as the start is current.
        if (seen_ || now() - started_at_ <= mount_limit) return true;
        if (auto stuck = rclone::cache_failures(run_.process.tail->text()); !stuck.empty()) {
            // No state is set here, since the caller can still move these copies away and start
            // again.
            end_ = {RunEnd::StuckOnCache, {}, std::move(stuck)};
        } else {
            manager_.stop_if_current(generation_, {MountState::Failed, did_not_start_message});
        }
        return false;
    }

    bool explain_failed_listing() {
        const auto log = run_.process.tail->text();
        if (rclone::classify_exit(log) == rclone::ExitKind::Unauthorized) {
            manager_.listener.sign_in_rejected(generation_, sign_in_.token);
            return false;
        }
        probes_.failed();
        const auto* const note = rclone::mentions_blocked(log) ? blocked_note : unreachable_note;
        manager_.set_state(generation_, {MountState::Connecting, note});
        return true;
    }

    void declare_mounted() {
        // From here on the loop skips await_mount, so one run spawns one watcher and one
        // write-back.
        mounted_at_ = now();
        manager_.set_state(generation_, {MountState::Mounted});
        spawn_watcher(manager_, {generation_, run_.id, sign_in_, run_.rc});
        spawn_write_back();
    }

    void spawn_write_back() {
        auto& manager = manager_;
        // The thread can outlive this object and the run it refers to, so it takes copies of all
        // but the manager.
        manager.app.threads.spawn("writing back what the drive kept",
                                  [&manager, run_id = run_.id, recovery = recovery_dir(manager.app, sign_in_.email),
                                   mount = run_.mount_point.folder()] {
                                      const auto beside =
                                          write_back(recovery, mount, [&] { return manager.watcher_may_run(run_id); });
                                      if (!beside.empty()) manager.set_recovered(run_id, recovered_note(beside));
                                  });
    }

    MountManager& manager_;
    std::uint64_t generation_;
    const Running& run_;
    const SignIn& sign_in_;

    Instant started_at_ = now();
    bool seen_ = false;
    ListProbe probe_;
    BackOff probes_{manager_.app.clock, drive_pauses()};
    std::optional<Instant> mounted_at_;
    RunEnd end_;
};

}  // namespace

Schedule drive_pauses() { return Schedule::rising({2s, 4s, 8s, 16s, 32s, 60s}); }

RunEnd watch_run(MountManager& manager, std::uint64_t generation, const Running& run, const SignIn& sign_in) {
    return RunWatch(manager, generation, run, sign_in).until_it_ends();
}

}  // namespace vendarilo::drive
