#pragma once

#include <mutex>
#include <optional>
#include <utility>

#include "base/mutex.hpp"

namespace vendarilo {

/// Access to guarded data, for as long as this object lives.
template <class T>
class [[nodiscard]] Locked {
public:
    Locked(std::unique_lock<Mutex> lock, T& data) : lock_(std::move(lock)), data_(&data) {}

    T& operator*() const { return *data_; }
    T* operator->() const { return data_; }

private:
    std::unique_lock<Mutex> lock_;
    T* data_;
};

/// Data that can be reached only while its mutex is held.
template <class T>
class Guarded {
public:
    Guarded() = default;
    explicit Guarded(T data) : data_(std::move(data)) {}

    /// Data with a place in the lock order.
    explicit Guarded(LockRank rank) : mutex_(rank) {}
    Guarded(LockRank rank, T data) : mutex_(rank), data_(std::move(data)) {}

    // The only ways to the data. A `Locked` moves, which the analysis cannot follow, so these are taken on trust.
    Locked<T> lock() NO_THREAD_SAFETY_ANALYSIS { return {std::unique_lock(mutex_), data_}; }
    Locked<const T> lock() const NO_THREAD_SAFETY_ANALYSIS { return {std::unique_lock(mutex_), data_}; }

    /// Nothing when another thread holds the mutex.
    std::optional<Locked<T>> try_lock() NO_THREAD_SAFETY_ANALYSIS {
        std::unique_lock attempt(mutex_, std::try_to_lock);
        if (!attempt) return std::nullopt;
        return Locked<T>(std::move(attempt), data_);
    }

    T copy() const { return *lock(); }

    /// Stores `data` and gives back what was there.
    T exchange(T data) { return std::exchange(*lock(), std::move(data)); }

private:
    mutable Mutex mutex_;
    T data_ GUARDED_BY(mutex_){};
};

}  // namespace vendarilo
