/*
 * Starts named threads and keeps them in a locked list until they are joined. A thread's promise
 * ties its entry to the handles: once it is fulfilled, finished turns true and the entry can be
 * reaped.
 */
#include "base/threads.hpp"

#include <cstdlib>
#include <system_error>

#include "base/crash.hpp"
#include "base/log.hpp"
#include "base/time.hpp"

namespace vendarilo {

bool Thread::finished() const { return done_.wait_for(0s) == std::future_status::ready; }

Thread Threads::spawn(std::string name, std::function<void()> work) {
    reap_finished();

    std::promise<void> done;
    const Thread handle(done.get_future().share());
    auto body = [name, work = std::move(work), done = std::move(done)]() mutable {
        run_catching(name, work);
        // Destroys the captures before the promise is fulfilled, so that whoever waits on the
        // handle can rely on their being gone.
        work = nullptr;
        done.set_value();
    };
    try {
        // The lock is held from the thread's start until its entry is in the list.
        running_.lock()->push_back({std::thread(std::move(body)), ++started_, std::move(name), handle});
    } catch (const std::system_error& error) {
        log_line("failed to spawn thread: {}", error.what());
        std::abort();
    }
    return handle;
}

void Threads::join_all() {
    // The list is taken out first, so the joins run without the lock and these threads can still
    // spawn. Their additions make up the next batch. A thread from the list must not call this, as
    // it cannot join itself.
    for (auto batch = running_.exchange({}); !batch.empty(); batch = running_.exchange({})) {
        for (auto& running : batch) running.thread.join();
    }
}

std::vector<Threads::Named> Threads::unfinished() const {
    std::vector<Named> found;
    const auto all = running_.lock();
    for (const auto& running : *all) {
        if (!running.handle.finished()) found.push_back({running.thread.get_id(), running.serial, running.name});
    }
    return found;
}

std::uint64_t Threads::started() const {
    // Under the lock, so that a thread that is on its way is counted only once it is among the unfinished.
    const auto all = running_.lock();
    return started_;
}

void Threads::reap_finished() {
    const auto all = running_.lock();
    for (auto running = all->begin(); running != all->end();) {
        if (running->handle.finished()) {
            // Destroying a thread that is still joinable would terminate the process, so the join
            // comes before the erase. It is short, as the work is already over.
            running->thread.join();
            running = all->erase(running);
        } else {
            ++running;
        }
    }
}

}  // namespace vendarilo
