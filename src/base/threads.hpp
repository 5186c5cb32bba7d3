#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <list>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/guarded.hpp"

namespace vendarilo {

/// A started thread. Dropping the handle leaves the thread running.
class Thread {
public:
    explicit Thread(std::shared_future<void> done) : done_(std::move(done)) {}

    /// Returns once the work has ended and its captures are destroyed.
    void join() const { done_.wait(); }
    bool finished() const;

private:
    std::shared_future<void> done_;
};

/// The one place where threads start.
class Threads {
public:
    Threads() = default;
    Threads(const Threads&) = delete;
    Threads& operator=(const Threads&) = delete;
    ~Threads() { join_all(); }

    /// Runs `work` under `run_catching`, which reports it as `name`. If the system has no thread to give, the
    /// process stops.
    Thread spawn(std::string name, std::function<void()> work);

    /// Waits for every thread, those started meanwhile included. Stop the clock first, so that the loops end.
    void join_all();

    struct Named {
        std::thread::id id;

        /// Unlike the id, never given to another thread of these.
        std::uint64_t serial;
        std::string name;
    };

    /// The threads that have not yet ended. None can start while this runs.
    std::vector<Named> unfinished() const;

    /// How many threads have been started so far.
    std::uint64_t started() const;

    /// Joins the threads that have ended, as each `spawn` does first. A fork's child must find none of them: it has
    /// no thread of the parent's to join.
    void reap_finished();

private:
    struct Running {
        std::thread thread;
        std::uint64_t serial;
        std::string name;
        Thread handle;
    };

    Guarded<std::list<Running>> running_;
    std::atomic<std::uint64_t> started_ = 0;
};

}  // namespace vendarilo
