#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/threads.hpp"
#include "base/time.hpp"

namespace vendarilo::test {

class ManualClock;

/// Knows when the threads of one `Threads` can no longer move by themselves: each of them waits on one of the clocks
/// that only the test moves, for a time still to come or for a bell that no running thread is left to ring. Then
/// nothing changes until the test moves a clock, so a test that waits for those threads to do more waits in vain.
///
/// This holds only if the threads that touch the application's waits are those of `Threads` and the test's own.
/// A thread that blocks elsewhere (on a socket, a child process, a mutex) counts as one that may still move.
class Standstill {
public:
    struct NamedClock {
        std::string name;
        const ManualClock* clock;
    };

    struct Sleeper {
        std::string thread;
        const NamedClock* clock;

        /// Nothing when only a bell can end the wait.
        std::optional<Duration> left;
    };

    Standstill(const Threads& threads, std::vector<NamedClock> clocks);

    /// Where each thread waits, when none of them can move; nothing while one of them may.
    std::optional<std::vector<Sleeper>> sleepers() const;

private:
    const Threads& threads_;
    std::vector<NamedClock> clocks_;
};

/// For a failure: "the drafts worker waits 5000 ms on the clock, the status poll waits for a bell on the clock".
std::string describe(const std::vector<Standstill::Sleeper>& sleepers);

}  // namespace vendarilo::test
