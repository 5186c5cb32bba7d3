#pragma once

#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/clock.hpp"
#include "base/threads.hpp"
#include "base/time.hpp"

namespace vendarilo::test {

/// Sees where the threads of some `Threads` are, and so knows when they can no longer move by themselves: each of them
/// waits for a time still to come on a clock that only the test moves, for a bell that no running thread is left to
/// ring, or for input that has not come. Then nothing changes until the test moves a clock, and a test that waits for
/// those threads to do more waits in vain.
///
/// This holds only if the threads that touch the application's waits and send it input are those watched here and
/// the test's own. A thread that blocks elsewhere (in a request, on a child process, a mutex) counts as one that may
/// still move, and so does one that waits for the output of a child process that the test does not judge idle.
class Standstill {
public:
    struct NamedClock {
        std::string name;
        const Clock* clock;

        /// Only the test moves it. On another clock, a wait with a deadline ends by itself.
        bool moved_by_hand = true;
    };

    /// Threads, and the clocks they wait on.
    struct Group {
        const Threads* threads;
        std::vector<NamedClock> clocks;
    };

    /// Names work that runs on threads that are not watched, or nothing while there is none.
    using UnwatchedWork = std::function<std::optional<std::string>()>;

    /// One thread, at one moment.
    struct Seen {
        std::string thread;

        /// Nothing when the thread is not inside a wait on one of the clocks: at work, or blocked elsewhere.
        const NamedClock* clock;

        /// Nothing when only a bell or input can end the wait.
        std::optional<Duration> left;

        /// Rung, stopped, at its deadline or with its input come: about to go on.
        bool released;

        /// What a wait for input waits for; empty for a wait on the clock.
        std::string awaited_input = {};

        /// The child process that would send that input, and whether it may still do so.
        std::optional<pid_t> writer = std::nullopt;
        bool writer_may_write = false;

        /// Which thread it is; the default for work that is not one of the watched threads.
        std::thread::id id = {};

        bool asleep() const { return clock && !released && !writer_may_write && (clock->moved_by_hand || !left); }
    };

    Standstill(const Threads& threads, std::vector<NamedClock> clocks);

    /// Watches these threads too, such as those of a stand-in that the application speaks to.
    void watch(Group group);

    /// While this names some work, the threads can still move.
    void watch(UnwatchedWork work);

    /// Tells whether a child process can write nothing until the threads do something, such as one that only sleeps.
    /// Each call adds a judge, and a child is idle when one of them says so; without any, every child may write.
    void judge_processes_by(std::function<bool(pid_t)> idle);

    /// Whether the child is one that the test judges idle, and the kernel has it asleep.
    bool judges_idle(pid_t child) const;

    /// Every thread that has not ended, all seen at the same moment.
    std::vector<Seen> look() const;

private:
    /// Held while looking, so that a test may add to what is watched while another thread looks.
    mutable std::mutex mutex_;
    std::list<Group> groups_;
    std::vector<UnwatchedWork> unwatched_;
    std::vector<std::function<bool(pid_t)>> process_judges_;
    std::function<bool(pid_t)> process_is_idle_;
};

/// Whether none of the threads can move, which is so too when none is left.
bool stuck(const std::vector<Standstill::Seen>& threads);

/// For a failure: "the drafts worker waits 5000 ms on the clock, Live link waits for a line from Live".
std::string describe(const std::vector<Standstill::Seen>& threads);

}  // namespace vendarilo::test
