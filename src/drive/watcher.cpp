/*
 * Polls the change feed for one mounted run and has the program forget what changed. Each turn
 * asks the feed from the current cursor, records in Reachability how it went, sets the drive's
 * note from that and then passes the changes on. The same Reachability gives the pause before the
 * next turn. The loop ends when the run is no longer the mounted one or the feed rejects the
 * sign-in.
 */
#include "drive/watcher.hpp"

#include "base/http.hpp"
#include "drive/changes.hpp"

namespace vendarilo::drive {
namespace {

constexpr auto request_limit = 10s;
constexpr Duration usual_pause = 2s;
constexpr Duration blocked_pause = 30s;

// A short hiccup is not worth a note.
constexpr std::uint64_t failures_to_tell = 5;
constexpr auto failing_time_to_tell = 10s;

/// How the latest polls went.
class Reachability {
public:
    void answered(bool blocked) {
        blocked_ = blocked;
        failures_ = 0;
    }

    void failed(Instant poll_started) {
        // Counted from the start of the first failed poll, so the time spent waiting for its
        // answer is included.
        if (failures_++ == 0) failing_since_ = poll_started;
    }

    std::optional<std::string> note(Instant now) const {
        if (blocked_) return blocked_note;
        // Either bound is enough. A first request that runs into its 10-second limit brings the
        // note at once, while requests that fail immediately, 2 seconds apart, bring it with the
        // fifth, after about 8 seconds.
        const bool failing_for_long = failures_ > 0 && now - failing_since_ >= failing_time_to_tell;
        if (failures_ >= failures_to_tell || failing_for_long) return unreachable_note;
        return std::nullopt;
    }

    Duration pause() const { return blocked_ ? blocked_pause : usual_pause; }

private:
    bool blocked_ = false;
    std::uint64_t failures_ = 0;
    Instant failing_since_;
};

class Watcher {
public:
    Watcher(MountManager& manager, Subject subject)
        : manager_(manager), app_(manager.app), subject_(std::move(subject)) {}

    void run() {
        while (may_run() && poll() && manager_.wait_while_mounted(subject_.run_id, reachability_.pause())) {
        }
    }

private:
    bool may_run() const { return manager_.watcher_may_run(subject_.run_id); }

    /// False when the watcher's work is over.
    bool poll() {
        const auto started = app_.clock.now();
        const auto answer = ask_feed();
        // The run may have ended while the request was on its way, and a late answer must then
        // neither reject the sign-in nor change the note.
        if (!may_run()) return false;
        if (answer.status == 401) {
            manager_.listener.sign_in_rejected(subject_.generation, subject_.sign_in.token);
            return false;
        }

        // A 200 whose body is cut short or does not parse counts as a failed poll.
        const auto changed = answer.status == 200 && answer.complete ? parse_changes(answer.body) : std::nullopt;
        const bool blocked = answer.status == 403;
        if (changed || blocked) {
            reachability_.answered(blocked);
        } else {
            reachability_.failed(started);
        }
        manager_.set_note(subject_.run_id, reachability_.note(app_.clock.now()));
        // A forget that fails does not count against the service's reachability, which was settled
        // above.
        if (changed) pass_on(*changed);
        return true;
    }

    /// The status is 0 when no answer came.
    HttpResponse ask_feed() {
        const auto& [email, token] = subject_.sign_in;
        const HttpRequest request{.url = changes_url(app_.config.drive_origin, cursor_),
                                  .headers = {{"Authorization", basic_auth(email, token)}}};
        return client_.send(request).value_or(HttpResponse());
    }

    /// The cursor moves only once the program has forgotten, so that changes it missed come again. The first answer
    /// does no more than give the cursor.
    void pass_on(const ChangeSet& changed) {
        const auto arguments = cursor_.empty() ? std::nullopt : forget_args(changed.forget);
        // Without arguments there is nothing to call, and the cursor moves on directly. When the
        // call fails, the next poll asks from the old cursor again.
        if (!arguments || subject_.rc.call(app_.network_clock, "vfs/forget", forget_body(*arguments))) {
            cursor_ = changed.cursor;
        }
    }

    MountManager& manager_;
    App& app_;
    Subject subject_;
    HttpClient client_{app_.network_clock, {.total = request_limit}};
    std::string cursor_;
    Reachability reachability_;
};

}  // namespace

void spawn_watcher(MountManager& manager, Subject subject) {
    // The thread owns its subject but only refers to the manager, which therefore has to outlive
    // it.
    manager.app.threads.spawn("the drive's change watcher",
                              [&manager, subject = std::move(subject)] { Watcher(manager, subject).run(); });
}

}  // namespace vendarilo::drive
