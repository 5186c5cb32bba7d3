#pragma once

#include <atomic>
#include <deque>

#include "base/crash.hpp"
#include "base/guarded.hpp"
#include "host/event_loop.hpp"
#include "tests/support/expect.hpp"

namespace vendarilo::test {

/// An event loop whose main thread is the test's: posted work runs only when the test lets it.
class FakeEventLoop final : public EventLoop {
public:
    std::vector<std::string> launch_links;

    /// Set by `run`, for posted work to play the system with.
    RunEvents events;

    std::atomic<bool> exit_requested = false;

    void run(RunEvents listeners) override {
        events = std::move(listeners);
        // As on the real loop, whose every piece of work runs under this catch.
        run_catching("the main thread", [&] { events.ready(launch_links); });
        if (!run_until([&] { return exit_requested.load(); })) abandon("the event loop did not end");
        events.exiting();
    }

    void post(std::function<void()> work) override { queue_.lock()->push_back(std::move(work)); }
    void exit() override { exit_requested = true; }

    /// Runs what has been posted, and what that posts.
    void run_pending() {
        while (!queue_.lock()->empty()) {
            for (const auto& work : queue_.exchange({})) work();
        }
    }

    /// False when patience runs out.
    [[nodiscard]] bool run_until(const std::function<bool()>& holds,
                                 std::source_location where = std::source_location::current()) {
        return eventually(
            [&] {
                run_pending();
                return holds();
            },
            where);
    }

private:
    Guarded<std::deque<std::function<void()>>> queue_;
};

}  // namespace vendarilo::test
