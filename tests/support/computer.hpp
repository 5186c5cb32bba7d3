#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "host/app.hpp"
#include "tests/support/expect.hpp"
#include "tests/support/fake_desktop.hpp"
#include "tests/support/fake_dialogs.hpp"
#include "tests/support/fake_keychain.hpp"
#include "tests/support/fake_page.hpp"
#include "tests/support/fake_window_frame.hpp"
#include "tests/support/manual_clock.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/vain_waits.hpp"

namespace vendarilo::test {

/// One person's computer inside a test: an `App` with a home folder and clocks of its own, the stand-in system tools,
/// and fakes for the platform. It finds the stand-in programs beside its supposed executable, in the build's bin/.
class Computer {
public:
    Computer();
    ~Computer();

    TempFolder home;
    ManualClock clock;
    ManualClock network_clock;
    FakeKeychain keychain;
    FakeDialogs dialogs;
    FakePage page;
    FakeWindowFrame window_frame;
    FakeDesktop desktop;
    App app;

    /// Lets a wait on either clock fail as soon as the application's threads can no longer end it.
    Standstill standstill{app.threads, {{"clock", &clock}, {"network clock", &network_clock}}};

private:
    /// Lets `eventually` give up once the standstill, and nothing else in the process, can move.
    VainWaitJudge vain_waits_{standstill};

public:
    void sign_in(const std::string& email = "ann@example.com", const std::string& token = "dev_ann");

    /// Makes an object that the application's threads use, such as `Collab`. It goes after they have ended.
    template <class T, class... Arguments>
    T& own(Arguments&&... arguments) {
        const auto object = std::make_shared<T>(std::forward<Arguments>(arguments)...);
        owned_.push_back(object);
        return *object;
    }

    /// Runs work that will wait on the clock, so that the test is free to move the clock.
    template <class Work>
    auto in_background(Work work) {
        const auto task = std::make_shared<std::packaged_task<decltype(work())()>>(std::move(work));
        auto outcome = task->get_future();
        app.threads.spawn("a test's background work", [task] { (*task)(); });
        return outcome;
    }

    /// Runs work to its end, letting each wait of up to `longest_wait` pass at once.
    template <class Work>
    auto skipping_waits(Duration longest_wait, Work work,
                        std::source_location where = std::source_location::current()) {
        auto outcome = in_background(std::move(work));
        const auto ended = [&] { return outcome.wait_for(0s) == std::future_status::ready; };
        if (!clock.skip_waits_until(longest_wait, ended, where)) {
            stop();
            abandon("the work did not end", where);
        }
        return outcome.get();
    }

    /// The calls of a stand-in tool so far, each with tabs between its arguments.
    std::vector<std::string> tool_calls(const std::string& tool) const;

    /// Makes a stand-in tool exit with a failure, or succeed again.
    void set_tool_fails(const std::string& tool, bool fails) const;

    /// Stops both clocks and waits for every thread.
    void stop();

    /// For the child of a fork, where only the forking thread goes on. The records of the other threads' waits were
    /// copied, and a thread of the child may even take the identity of one of them, so they can no longer tell when
    /// the threads are stuck.
    void forget_other_threads();

    /// After `stop`: the application's next run begins, a minute later. What the last run owned is gone.
    void start_again();

private:
    void judge_waits();

    std::vector<std::shared_ptr<void>> owned_;
};

}  // namespace vendarilo::test
