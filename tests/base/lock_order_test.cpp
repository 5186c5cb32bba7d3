/*
 * Checks that a thread may wait only for a lock of higher rank than the ranked locks it holds, and
 * that a breach ends the process with a message naming both. Breaches run as death tests, in a
 * child process, so the test itself goes on.
 */
#include <gtest/gtest.h>

#include "base/guarded.hpp"
#include "base/mutex.hpp"

namespace vendarilo {
namespace {

const LockRank outer{10, "outer"};
const LockRank inner{20, "inner"};
const LockRank last{90, "last"};

TEST(LockOrder, LetsAThreadTakeLocksOnlyInTheirOrder) {
    // This style runs the test anew in the child instead of going on from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Mutex first(outer);
    Guarded<int> second(inner);
    Mutex one_of_two(last);
    Mutex other_of_two(last);
    Mutex unranked;

    {
        const MutexLock held(first);
        const auto data = second.lock();
        const MutexLock anywhere(unranked);
        const MutexLock end(one_of_two);
    }
    EXPECT_DEATH(
        {
            const auto data = second.lock();
            const MutexLock held(first);
        },
        "lock order broken: outer taken while inner is held");
    // Equal ranks are a breach as well, since two threads could take such a pair in opposite
    // order.
    EXPECT_DEATH(
        {
            const MutexLock held(one_of_two);
            const MutexLock also(other_of_two);
        },
        "lock order broken: last taken while last is held");

    // Only a wait can deadlock: a thread that merely tries may go against the order.
    const auto data = second.lock();
    if (first.try_lock()) {
        first.unlock();
    } else {
        ADD_FAILURE() << "nobody else holds it";
    }
}

TEST(LockOrder, ForgetsALockOnceItIsReleased) {
    Mutex first(outer);
    Mutex second(inner);
    for (int round = 0; round < 2; ++round) {
        // If rank 20 were still noted after the release, taking rank 10 would end the process. The
        // second round does the same for the scoped lock: a remembered 10 would forbid another 10.
        second.lock();
        second.unlock();
        const MutexLock held(first);
    }
}

}  // namespace
}  // namespace vendarilo
