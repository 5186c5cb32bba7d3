#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/threads.hpp"
#include "base/time.hpp"

namespace vendarilo::test {

class ManualClock;

/// Sees where the threads of one `Threads` are, and so knows when they can no longer move by themselves: each of them
/// waits on one of the clocks that only the test moves, for a time still to come or for a bell that no running thread
/// is left to ring. Then nothing changes until the test moves a clock, and a test that waits for those threads to do
/// more waits in vain.
///
/// This holds only if the threads that touch the application's waits are those of `Threads` and the test's own.
/// A thread that blocks elsewhere (on a socket, a child process, a mutex) counts as one that may still move.
class Standstill {
public:
    struct NamedClock {
        std::string name;
        const ManualClock* clock;
    };

    /// One thread, at one moment.
    struct Seen {
        std::string thread;

        /// Nothing when the thread is not inside a wait on one of the clocks: at work, or blocked elsewhere.
        const NamedClock* clock;

        /// Nothing when only a bell can end the wait.
        std::optional<Duration> left;

        /// Rung, stopped or at its deadline: about to go on.
        bool released;

        bool asleep() const { return clock && !released; }
    };

    Standstill(const Threads& threads, std::vector<NamedClock> clocks);

    /// Every thread that has not ended, all seen at the same moment.
    std::vector<Seen> look() const;

private:
    const Threads& threads_;
    std::vector<NamedClock> clocks_;
};

/// Whether none of the threads can move, which is so too when none is left.
bool stuck(const std::vector<Standstill::Seen>& threads);

/// For a failure: "the drafts worker waits 5000 ms on the clock, Live link is not waiting on a clock".
std::string describe(const std::vector<Standstill::Seen>& threads);

}  // namespace vendarilo::test
