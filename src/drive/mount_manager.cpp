/*
 * Starts, stops and tracks the one drive program. ops_ keeps whole starts and stops apart, while
 * inner_ guards the shared state and is released before the slow work of ending a program. Both
 * pass through stop_locked, which advances the generation and takes the process out of inner_; a
 * start then spawns a supervisor with the new generation. Calls from a start's threads compare
 * that number first, and those from a process's watcher compare a run id.
 */
#include "drive/mount_manager.hpp"

#include "drive/rclone/pid_file.hpp"
#include "drive/supervisor.hpp"

namespace vendarilo::drive {
namespace {

constexpr auto grace_period = 5s;
constexpr auto exit_poll = 250ms;

/// The log ends with the program, unless something that it started still holds the pipe.
constexpr auto last_words_limit = 1s;

}  // namespace

// One start can run several programs in turn under the same generation, so only the run id tells a
// watcher that its process was replaced.
bool MountManager::Inner::is_mounted_by(std::uint64_t run_id) const {
    return running && running->id == run_id && state.kind == MountState::Mounted;
}

// Trouble reaching the service hides the recovery note, which returns once reachability is empty
// again. A repeated note yields false, so the listener is not told twice.
bool MountManager::Inner::show_notes() {
    const auto note = reachability ? reachability : recovered;
    return std::exchange(state.note, note) != note;
}

MountManager::~MountManager() {
    // Unlike a stop, this sends no request to quit and gives no grace period.
    if (const auto run = inner_.copy().running) clean_up(*run);
}

MountState MountManager::state() const { return inner_.lock()->state; }

std::optional<std::string> MountManager::active_location() const {
    const auto inner = inner_.lock();
    // A drive that failed through set_state keeps its stored location until the next stop, so the
    // state is tested too.
    return inner->state.is_active() ? inner->location : std::nullopt;
}

std::optional<pid_t> MountManager::program_id() const {
    const auto inner = inner_.lock();
    if (!inner->running) return std::nullopt;
    return inner->running->process.child->pid();
}

MountState MountManager::wait_settled(Duration limit) {
    MountState seen;
    inner_.wait_for(app.clock, limit, [&](const Inner& inner) {
        // Copied under the lock, so the caller gets the very state that ended the wait; a second
        // read could find a newer one.
        seen = inner.state;
        return seen.is_settled();
    });
    return seen;
}

// The temporary lock lives to the end of the whole expression and so covers the entire start.
void MountManager::start(const std::string& location) { start_locked(HeldOps(ops_), location); }

bool MountManager::restart_active() {
    // Declared before the lock, so it runs after ops_ is released, and also when no drive was
    // active.
    const ScopeExit tell([&] { listener.state_changed(); });
    const HeldOps held(ops_);
    // Read before the start, whose stop clears the stored location.
    const auto location = active_location();
    if (location) start_locked(held, *location);
    return location.has_value();
}

void MountManager::stop(MountState new_state) { stop_locked(HeldOps(ops_), std::move(new_state)); }

void MountManager::quit() {
    // Set before waiting for ops_: a start that gets the lock later sees the flag, and one that
    // already holds it is undone by the stop below.
    quitting_ = true;
    stop({MountState::Unmounted});
}

void MountManager::exclusive(const std::function<void()>& work) {
    const HeldOps held(ops_);
    work();
}

bool MountManager::is_current(std::uint64_t generation) const { return inner_.lock()->generation == generation; }

bool MountManager::set_state(std::uint64_t generation, MountState new_state) {
    // Comparing and changing in one step leaves no gap for a stop. The listener is called only
    // after inner_ is released.
    const bool current = inner_.update([&](Inner& inner) {
        if (inner.generation != generation) return false;
        inner.state = std::move(new_state);
        return true;
    });
    if (current) listener.state_changed();
    return current;
}

bool MountManager::stop_if_current(std::uint64_t generation, MountState new_state) {
    const HeldOps held(ops_);
    // The generation changes only under ops_, so this answer still holds when stop_locked runs.
    if (!is_current(generation)) return false;
    stop_locked(held, std::move(new_state));
    return true;
}

bool MountManager::wait_while_current(std::uint64_t generation, Duration pause) {
    const auto is_over = [&](const Inner& inner) { return inner.generation != generation; };
    // True only if the whole pause passed with the start still current and the clock running, so a
    // loop can use it as its condition.
    return !inner_.wait_for(app.clock, pause, is_over) && !app.clock.stopped();
}

void MountManager::set_limit_notice(std::uint64_t generation, const std::optional<std::string>& notice) {
    const std::scoped_lock held(notice_);
    if (is_current(generation)) listener.set_limit_notice(notice);
}

void MountManager::clear_limit_notice() {
    const std::scoped_lock held(notice_);
    listener.set_limit_notice(std::nullopt);
}

Result<std::optional<Running>> MountManager::begin_run(std::uint64_t generation,
                                                       const std::function<Result<Running>()>& spawn) {
    const auto inner = inner_.lock();
    if (inner->generation != generation) return std::nullopt;

    // A failed spawn returns its error here, before an id is used up or a process id is written. A
    // start that is over gives an empty value instead, which is no error.
    inner->running = TRY(spawn());
    // The first id is 1, so the default 0 never matches a process.
    inner->running->id = ++inner->runs;
    rclone::write_pid_file(app, inner->running->process.child->pid());
    return inner->running;
}

bool MountManager::end_run(std::uint64_t generation) {
    // Under the operations lock, or the unmounting could hit the mount of a newer start.
    const HeldOps held(ops_);
    if (!is_current(generation)) return false;
    // Taken out before the cleaning, so that no later stop cleans up the same process again. The
    // generation stays, and the same start may begin another run.
    const auto run = inner_.update([](Inner& inner) { return std::exchange(inner.running, std::nullopt); });
    if (run) clean_up(*run);
    return true;
}

bool MountManager::watcher_may_run(std::uint64_t run_id) const { return inner_.lock()->is_mounted_by(run_id); }

bool MountManager::wait_while_mounted(std::uint64_t run_id, Duration pause) {
    const auto is_over = [&](const Inner& inner) { return !inner.is_mounted_by(run_id); };
    return !inner_.wait_for(app.clock, pause, is_over) && !app.clock.stopped();
}

void MountManager::set_note(std::uint64_t run_id, const std::optional<std::string>& note) {
    const bool changed = inner_.update([&](Inner& inner) {
        if (!inner.is_mounted_by(run_id)) return false;
        inner.reachability = note;
        return inner.show_notes();
    });
    if (changed) listener.state_changed();
}

void MountManager::set_recovered(std::uint64_t run_id, const std::string& note) {
    const bool changed = inner_.update([&](Inner& inner) {
        if (!inner.is_mounted_by(run_id)) return false;
        inner.recovered = note;
        return inner.show_notes();
    });
    if (changed) listener.state_changed();
}

void MountManager::start_locked(const HeldOps& held, const std::string& location) {
    if (quitting_) return;
    // Going straight to Connecting spares the listener an unmounted state in between.
    stop_locked(held, {MountState::Connecting});
    // The stop has just cleared the location, so it is stored only now. With ops_ still held, the
    // generation read here is the one which that stop began.
    const auto generation = inner_.update([&](Inner& inner) {
        inner.location = location;
        return inner.generation;
    });
    app.threads.spawn("the drive's supervisor",
                      [this, generation, location] { supervise(*this, generation, location); });
}

// The generation must advance before the notice is cleared, or a late refusal from the old program
// could set it again. After a step from 4 to 5, whatever generation 4 reports is refused.
void MountManager::stop_locked(const HeldOps& /*held*/, MountState new_state) {
    const auto run = inner_.update([&](Inner& inner) {
        ++inner.generation;
        inner.state = std::move(new_state);
        inner.location.reset();
        inner.reachability.reset();
        inner.recovered.reset();
        return std::exchange(inner.running, std::nullopt);
    });
    // Told before the program has quit, which takes seconds, so that nobody acts on the state that was.
    clear_limit_notice();
    listener.state_changed();
    if (!run) return;
    ask_to_quit(*run);
    clean_up(*run);
}

void MountManager::ask_to_quit(const Running& run) {
    // The answer is ignored, because a program that does not respond is ended by clean_up anyway.
    std::ignore = run.rc.call(app.network_clock, "core/quit", Json::object());
    const auto deadline = app.clock.now() + grace_period;
    // Looks about every 250 ms for at most 5 s, some 20 times, and stops early when the program
    // exits or the sleep returns false.
    while (app.clock.now() < deadline && !run.process.child->try_wait() && app.clock.sleep_for(exit_poll)) {
    }
}

void MountManager::clean_up(const Running& run) {
    // The process must end first: its log closes only then, and the mount point may be cleared
    // only afterwards.
    run.process.child->end();
    run.process.tail->wait_until_closed(app.network_clock, last_words_limit);
    run.mount_point.clear(app);
    rclone::remove_pid_file(app);
}

}  // namespace vendarilo::drive
