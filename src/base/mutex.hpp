#pragma once

#include <mutex>
#include <optional>
#include <string_view>

#include "base/thread_safety.hpp"

namespace vendarilo {

/// A lock's place in the one lock order: a thread takes a ranked lock only while every ranked lock that it holds comes
/// earlier.
struct LockRank {
    int place;
    std::string_view name;
};

/// A mutex that the compiler's analysis knows. With a rank, the development builds check at every lock that the lock
/// order holds, and end the program with both names when it does not.
class CAPABILITY("mutex") Mutex {
public:
    Mutex() = default;
    explicit Mutex(LockRank rank) : rank_(rank) {}
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock() ACQUIRE();
    void unlock() RELEASE();
    bool try_lock() TRY_ACQUIRE(true);

    /// For a condition variable, or a lock that must move: the caller keeps to the analysis by other means.
    std::mutex& native() { return mutex_; }

    const std::optional<LockRank>& rank() const { return rank_; }

private:
    std::mutex mutex_;
    std::optional<LockRank> rank_;
};

/// Holds a mutex for as long as it lives.
class SCOPED_CAPABILITY [[nodiscard]] MutexLock {
public:
    explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : mutex_(mutex) { mutex_.lock(); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;
    ~MutexLock() RELEASE() { mutex_.unlock(); }

private:
    Mutex& mutex_;
};

}  // namespace vendarilo
