/*
 * Keeps the drive program running for one start, by making attempts in a loop. An attempt reads
 * the sign-in afresh, prepares the mount folder, clears the cache of unsent copies, spawns the
 * program and blocks in watch_run until that run ends. How it ended becomes a Next: try again
 * after a pause, try again at once, or end. An error instead of a Next sets the Failed state with
 * its message and ends the start. The manager is asked at each turn whether the generation is
 * still current, so a newer start or a stop ends the loop.
 */
#include "drive/supervisor.hpp"

#include "account/sign_in.hpp"
#include "base/files.hpp"
#include "base/run_program.hpp"
#include "drive/cache.hpp"
#include "drive/limits.hpp"
#include "drive/recovery.hpp"
#include "drive/run_watch.hpp"
#include "host/tools.hpp"

namespace vendarilo::drive {
namespace {

/// A mount that lasted this long makes the next failure count as the first.
constexpr auto steady_after = 120s;

/// Keeps Finder from strewing its view files over the drive.
void mac_prepare(MountManager& manager) {
    // The flag belongs to the manager, so later starts skip the command. Its result is not looked
    // at, and the start goes on either way.
    std::call_once(manager.DEFAULTS, [&] {
        runs_successfully(
            tool_command(manager.app, Tool::Defaults,
                         {"write", "com.apple.desktopservices", "DSDontWriteNetworkStores", "-bool", "true"}));
    });
}

class Supervisor {
public:
    /// The folder is made where the program mounts: without white space around it.
    Supervisor(MountManager& manager, std::uint64_t generation, std::string_view location)
        : manager_(manager),
          app_(manager.app),
          generation_(generation),
          location_(rclone::normalize_location(rclone::LocationForm::Folder, location)),
          restarts_(manager.app.clock, drive_pauses()) {}

    void run() {
        while (manager_.is_current(generation_)) {
            const auto next = attempt();
            if (!next) manager_.set_state(generation_, {MountState::Failed, next.error()});
            if (!next || *next == Next::End) return;
            if (*next == Next::AtOnce) continue;
            // The failure is counted before the pause is read, so the first Retry waits 2 seconds
            // and the second 4. AtOnce skips both the count and the wait.
            restarts_.failed();
            if (!manager_.wait_while_current(generation_, restarts_.pause())) return;
        }
    }

private:
    enum class Next { Retry, AtOnce, End };

    /// A failure is one that waiting would not mend.
    Result<Next> attempt() {
        const auto program = TRY(rclone::rclone_path(app_));
        const auto stored = stored_sign_in(app_);
        // The outer result tells whether the sign-in could be read, the inner one whether there is
        // any. A failed read is tried again, while a missing sign-in is reported as rejected
        // without a token and ends the start.
        if (!stored) return retry_as({MountState::Failed, "Could not read the sign-in from this computer. Try again."});
        if (!*stored) return rejected(std::nullopt);
        const auto& sign_in = **stored;

        TRY(prepare_location());
        const auto cache_dir = account_cache_dir(vfs_root(app_), sign_in.email);
        const auto recovery = recovery_dir(app_, sign_in.email);
        // This has to come before the spawn: once the program runs, it acts on the records it
        // finds. It happens on every attempt, because the run before may have left new unsent
        // copies.
        set_aside_unsent(cache_dir, recovery, app_.clock.wall_time());
        const auto run = TRY(start_program(program, sign_in, cache_dir));
        if (!run) return Next::End;

        const auto end = watch_run(manager_, generation_, *run, sign_in);
        // The run is ended before its copies are touched below, since a process that is stuck on
        // its cache is still running.
        if (end.kind == RunEnd::Over || !manager_.end_run(generation_)) return Next::End;
        if (end.kind == RunEnd::StuckOnCache) {
            // When nothing could be moved, the next run would meet the same copies, so the start
            // fails instead of looping without a pause.
            if (!set_aside_named(cache_dir, recovery, app_.clock.wall_time(), end.stuck))
                return fail(did_not_start_message);
            return Next::AtOnce;
        }
        // After failures that led to pauses of 2, 4 and 8 seconds, a run that was mounted for 121
        // seconds brings the next pause back to 2. One of exactly 120 seconds does not, and the
        // pause grows to 16.
        if (end.mounted_for > steady_after) restarts_.succeeded();
        return after_exit(run->process.tail->text(), sign_in);
    }

    Result<> check_location() const {
        const auto valid = rclone::validate_location(location_);
        if (!valid) return fail(valid.error().user_message());
        return {};
    }

    Result<> prepare_location() {
        TRY(check_location());
        mac_prepare(manager_);
        if (!create_folders(location_)) return fail("The folder {} could not be created.", location_);
        return {};
    }

    Result<std::optional<Running>> start_program(const Path& program, const SignIn& sign_in, const Path& cache_dir) {
        const auto obscured_token = TRY(rclone::obscure(app_, program, sign_in.token));
        const auto rc = rclone::Rc::make();
        if (!rc) return fail(did_not_start_message);
        const auto plan = rclone::mount_plan({.drive_origin = app_.config.drive_origin,
                                              .user = sign_in.email,
                                              .obscured_token = obscured_token,
                                              .location = location_,
                                              .cache_dir = cache_dir,
                                              .rc = *rc});
        const MountPoint mount_point(location_);

        // A notice from the run before is cleared before the spawn, so that it cannot wipe out one
        // that the new process causes.
        manager_.set_limit_notice(generation_, std::nullopt);
        return manager_.begin_run(generation_, [&]() -> Result<Running> {
            auto process = TRY(rclone::spawn_mount(app_, program, plan, watch_for_limits(manager_, generation_)));
            return Running{*rc, std::move(process), mount_point};
        });
    }

    Result<Next> after_exit(const std::string& log, const SignIn& sign_in) {
        if (rclone::mentions_winfsp_missing(log)) {
            return fail("The drive needs WinFsp. Run the Vendarilo installer again.");
        }
        const auto cause = rclone::classify_exit(log);
        if (cause == rclone::ExitKind::Unauthorized) return rejected(sign_in.token);
        // The folder may have changed while the program ran. If it no longer passes, the user gets
        // that reason and the retries stop.
        TRY(check_location());
        if (cause == rclone::ExitKind::Network) return retry_as({MountState::Connecting, unreachable_note});
        return retry_as({MountState::Connecting});
    }

    Next retry_as(MountState state) {
        // A state that the manager does not take means there is nothing left to retry for.
        return manager_.set_state(generation_, std::move(state)) ? Next::Retry : Next::End;
    }

    Next rejected(const std::optional<std::string>& token) {
        manager_.listener.sign_in_rejected(generation_, token);
        return Next::End;
    }

    MountManager& manager_;
    App& app_;
    std::uint64_t generation_;
    std::string location_;
    // Lives as long as the start and not the attempt, so the pauses grow from one attempt to the
    // next.
    BackOff restarts_;
};

}  // namespace

void supervise(MountManager& manager, std::uint64_t generation, const std::string& location) {
    Supervisor(manager, generation, location).run();
}

}  // namespace vendarilo::drive
