#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <sys/types.h>

#include "base/file.hpp"
#include "base/guarded.hpp"
#include "base/time.hpp"

namespace vendarilo {

/// Wakes the threads that wait for it through a `Clock`. Most code wants `Monitor`, which is built on it.
class Bell {
public:
    void ring();

    /// How often it has rung. A waiter reads this before it tests its condition, so that no ring is lost.
    std::uint64_t rings() const;

private:
    friend class Clock;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t rings_ = 0;
};

/// The source of time and the place where every thread waits. This class is the real clock; tests derive one that
/// they advance by hand.
class Clock {
public:
    Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;
    virtual ~Clock() = default;

    virtual Instant now() const;
    virtual WallTime wall_time() const;

    /// False when the clock was stopped instead. A loop reads `while (clock.sleep_for(period)) tick();`.
    [[nodiscard]] bool sleep_for(Duration duration);

    /// True once the bell has rung more than `seen` times; false at the deadline or when the clock stops.
    bool wait(Bell& bell, std::uint64_t seen, std::optional<Instant> deadline);

    /// Blocks until `source` has something to read or has ended, and meanwhile tells a test that looks at the waits
    /// that the thread waits for `awaited`, which the child process `writer` sends if it is given. Stopping the clock
    /// does not end this wait: a `StopHook` that shuts the source down does.
    void wait_for_input(const File& source, std::string_view awaited, std::optional<pid_t> writer = std::nullopt);

    /// Ends every wait, now and from now on, so that all threads can be joined. The application never does this.
    void stop();
    bool stopped() const { return stopped_; }

    /// A thread inside `wait` or `wait_for_input`, as it was at one moment.
    struct Waiting {
        std::thread::id thread;
        std::optional<Instant> deadline;

        /// Rung, stopped, at its deadline, or with its input arrived: it will return without anybody's help.
        bool released;

        /// What a wait for input waits for; empty for a wait on the clock.
        std::string awaited_input;

        /// The child process that would send that input.
        std::optional<pid_t> writer;
    };

    /// Calls `look` with every wait in progress, for a test that wants to know what the threads wait for. No thread can
    /// begin or end a wait on this clock until it returns.
    void look_at_waits(const std::function<void(const std::vector<Waiting>&)>& look) const;

protected:
    /// Blocks until the condition is notified or, at the latest, until the deadline. May return early.
    virtual void block(std::condition_variable& condition, std::unique_lock<std::mutex>& lock, Instant deadline);

    /// Makes every waiting thread look at the time again.
    void wake_all();

    /// The deadlines that threads are waiting for.
    std::vector<Instant> deadlines() const;

private:
    friend class StopHook;

    /// Waits on a bell, or for input from a source. The source is kept by its number: a test that forks the process
    /// may look at the waits of threads that are gone, and whose stacks are too.
    struct Waiter {
        std::thread::id thread;
        Bell* bell;
        std::uint64_t seen;
        std::optional<Instant> deadline;
        /// The source of a wait for input, or -1.
        int descriptor = -1;
        std::string awaited_input;
        std::optional<pid_t> writer;
    };

    std::atomic<bool> stopped_ = false;
    Guarded<std::list<Waiter>> waiters_;
    Guarded<std::list<std::function<void()>>> stop_hooks_;
};

/// Where a thread that reads a socket or pipe waits for its next bytes, so that a test can see what it waits for.
struct InputWait {
    Clock& clock;
    std::string awaited;

    /// The child process that writes them, when they come from one.
    std::optional<pid_t> writer = std::nullopt;

    void until_readable(const File& source) const { clock.wait_for_input(source, awaited, writer); }
};

/// While it lives, stopping the clock runs `interrupt`: the way to free a thread that blocks on a socket or a pipe.
/// On a clock that has already stopped, `interrupt` runs at once.
class [[nodiscard]] StopHook {
public:
    StopHook(Clock& clock, std::function<void()> interrupt);
    StopHook(const StopHook&) = delete;
    StopHook& operator=(const StopHook&) = delete;
    ~StopHook();

private:
    Clock& clock_;
    std::list<std::function<void()>>::iterator entry_;
};

}  // namespace vendarilo
