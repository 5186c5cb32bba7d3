/*
 * Checks the judgement that a wait on a manual clock is in vain: a Standstill looks at what each
 * watched thread waits for, stuck tells whether none of them can move, and describe puts it into
 * words. Clocks that judge their waits by it fail at once with that description instead of waiting
 * in real time. The tests set up threads that sleep, wait on a monitor, or wait for input from a
 * socket or a child process, and check both verdicts. Blocked threads have to be released before
 * they are joined.
 */
#include "tests/support/standstill.hpp"

#include <future>

#include "base/child.hpp"
#include "base/line_reader.hpp"
#include "base/monitor.hpp"
#include "base/scope_exit.hpp"
#include "base/socket.hpp"
#include "tests/support/expect.hpp"
#include "tests/support/manual_clock.hpp"

namespace vendarilo::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;

/// Threads that wait on two clocks that only the test moves, as an application's do.
struct Waits {
    ManualClock clock;
    ManualClock network_clock;
    Monitor<int> turn;
    Threads threads;
    // Built from the threads and clocks above, so it has to be declared after them.
    Standstill standstill{threads, {{"clock", &clock}, {"network clock", &network_clock}}};

    Waits() {
        clock.judge_waits_by(standstill);
        network_clock.judge_waits_by(standstill);
    }

    ~Waits() {
        // Stopping the clocks ends the sleeps and the monitor waits. Without it, join_all would
        // wait for threads that nobody wakes.
        clock.stop();
        network_clock.stop();
        threads.join_all();
    }

    /// Takes its turn, then sleeps for `duration` once.
    void sleep_after_turn(int mine, Duration duration) {
        threads.spawn("the sleeper", [=, this] {
            // The wait gives false when the clock stops, and then no sleep begins. The parameters
            // are captured by value, since the thread may outlive this call.
            if (turn.wait(clock, [&](int now) { return now >= mine; })) std::ignore = clock.sleep_for(duration);
        });
    }
};

/// The sentence with which a call ended the test, or "(succeeded)".
std::string abandoned(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(succeeded)";
}

TEST(Standstill, AWaitThatNoThreadCanEndFailsAtOnceSayingWhatEachWaitsFor) {
    Waits waits;
    waits.threads.spawn("the poll", [&] { std::ignore = waits.clock.sleep_for(5s); });
    waits.threads.spawn("the link", [&] { std::ignore = waits.network_clock.sleep_for(1min); });
    waits.threads.spawn("the worker", [&] { waits.turn.wait(waits.clock, [](int now) { return now > 0; }); });
    // The threads take a moment to reach their waits. Until the last one has, the look finds a
    // thread that may still move.
    ASSERT_TRUE(eventually([&] { return stuck(waits.standstill.look()); }));

    // The call below may wait for 3 s, so ending within 1 s of real time shows that it did not
    // wait them out.
    const auto started = std::chrono::steady_clock::now();
    // The message names the line of the await_sleeper call. The + 1 holds only while that call
    // stands directly below this line, so nothing may be put between them.
    const auto line = std::source_location::current().line() + 1;
    const auto failure = abandoned([&] { waits.clock.await_sleeper(3s); });
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    EXPECT_THAT(failure,
                AllOf(HasSubstr(fmt::format("standstill_test.cpp:{}: no thread came to wait for 3000 ms", line)),
                      HasSubstr("the poll waits 5000 ms on the clock"),
                      HasSubstr("the link waits 60000 ms on the network clock"),
                      HasSubstr("the worker waits for a bell on the clock")));

    // Neither sleep qualifies: the poll's 5 s exceed the limit of 4 s, and the link sleeps on the
    // other clock. The worker's wait has no set end to skip to.
    EXPECT_THAT(abandoned([&] { std::ignore = waits.clock.skip_waits_until(4s, [] { return false; }); }),
                HasSubstr("no wait of up to 4000 ms is left to skip: the poll waits 5000 ms on the clock"));

    // Once the threads have ended, nobody is left to come.
    waits.turn.update([](int& now) { ++now; });
    // Each clock moves by the exact length of its thread's sleep, and the update above has let the
    // worker go.
    waits.clock.elapse(5s);
    waits.network_clock.elapse(1min);
    EXPECT_THAT(abandoned([&] { waits.clock.await_sleeper(3s); }), HasSubstr("and none can: no thread is left"));
}

TEST(Standstill, AThreadThatMayStillMoveKeepsTheWaitOpen) {
    Waits waits;
    std::promise<void> go;
    // share() makes the future copyable, and with it the lambda that holds it.
    waits.threads.spawn("blocked elsewhere", [&, gone = go.get_future().share()] {
        gone.wait();
        std::ignore = waits.clock.sleep_for(1s);
    });
    const auto seen = waits.standstill.look();
    EXPECT_FALSE(stuck(seen));
    EXPECT_EQ(describe(seen), "blocked elsewhere is not waiting on a clock");
    go.set_value();
    // The thread may not have reached its sleep yet, so this call has to bear with a moment in
    // which nobody sleeps.
    waits.clock.elapse(1s);

    // A sleeper waits for a turn that a running thread hands it at once, or after working a while in real time. Seen
    // between the ring and the sleep, it has to count as one that moves. Threads start and end meanwhile.
    for (int round = 1; round <= 300; ++round) {
        // The sleeper of round n needs the turn to reach n, and each round adds one: round 1
        // raises it from 0 to 1.
        waits.sleep_after_turn(round, 3s);
        // In every 50th round, six in all, the ringer works for 50 ms first, so the clock is asked
        // to move while the sleeper still waits for its turn. The starter may end before the
        // ringer has rung.
        waits.threads.spawn("the starter", [&, busy = round % 50 == 0] {
            waits.threads.spawn("the ringer", [&, busy] {
                if (busy) std::this_thread::sleep_for(50ms);
                waits.turn.update([](int& now) { ++now; });
            });
        });
        waits.clock.elapse(3s);
    }
}

TEST(Standstill, AThreadThatWaitsForInputIsAsleepUntilAWatchedThreadSendsIt) {
    // The application's thread and a stand-in's, on a clock of its own, play a round on every tick of the clock, and
    // then the stand-in stops answering.
    constexpr int rounds = 300;
    Waits waits;
    Clock peer_clock;
    Threads peer_threads;
    waits.standstill.watch({&peer_threads, {{"peer's clock", &peer_clock, false}}});

    // Port 0 lets the system choose a free port, which port_of then reads back.
    const auto listener = must(listen_on_port(0));
    const auto near = must(connect_to_port(must(port_of(listener))));
    const auto far = must(accept_connection(listener));
    // Declared after the sockets, so it runs before they are destroyed. The threads may be blocked
    // in reads; shutting down both ends finishes those reads, so that the joins can return.
    const ScopeExit hang_up([&] {
        shut_down_socket(near);
        shut_down_socket(far);
        peer_threads.join_all();
        waits.threads.join_all();
    });
    waits.threads.spawn("the link", [&] {
        // An error and the end of the input both become an empty optional, which ends the loop.
        // Each line is answered after a sleep of 3 s on the test's clock.
        LineReader lines(near, 16, InputWait{waits.network_clock, "a line from the peer"});
        while (lines.next().value_or(std::nullopt) && waits.clock.sleep_for(3s)) std::ignore = near.write_all("pong\n");
    });
    peer_threads.spawn("the peer", [&] {
        LineReader lines(far, 16, InputWait{peer_clock, "a line from the link"});
        for (int round = 1; lines.next().value_or(std::nullopt); ++round) {
            // The test sends the first ping and the peer 299 more, as it leaves the 300th pong
            // unanswered. That makes 300 sleeps for the 300 calls of elapse below, after which
            // both sides wait for a line.
            if (round < rounds) std::ignore = far.write_all("ping\n");
        }
    });

    std::ignore = far.write_all("ping\n");
    for (int round = 1; round <= rounds; ++round) waits.clock.elapse(3s);
    EXPECT_THAT(abandoned([&] { waits.clock.await_sleeper(3s); }),
                AllOf(HasSubstr("and none can: "), HasSubstr("the link waits for a line from the peer"),
                      HasSubstr("the peer waits for a line from the link")));

    // A line that has arrived, and not yet been read, keeps it awake.
    std::ignore = far.write_all("ping\n");
    // The link reads the line and sleeps for 3 s once more. A verdict of standstill would make
    // this call fail.
    waits.clock.elapse(3s);
}

TEST(Standstill, AThreadThatWaitsForAChildIsAsleepOnlyWhileTheTestJudgesTheChildIdle) {
    Waits waits;
    const auto child = must(Child::spawn({.program = "/bin/sleep", .arguments = {"300"}, .output = Stream::Pipe}));
    // The child ends first: the reader waits for output that sleep does not write, and joining it
    // earlier would block.
    const ScopeExit end([&] {
        child->end();
        waits.threads.join_all();
    });
    waits.threads.spawn("the reader",
                        [&] { InputWait{waits.clock, "the output", child->pid()}.until_readable(child->output()); });
    // The reader is the one watched thread, hence at(0). Its awaited_input is filled once it has
    // begun to wait for the pipe.
    ASSERT_TRUE(eventually([&] { return !waits.standstill.look().at(0).awaited_input.empty(); }));
    const auto seen = waits.standstill.look();
    EXPECT_FALSE(stuck(seen));
    EXPECT_EQ(describe(seen),
              fmt::format("the reader waits for the output of process {}, which may still write", child->pid()));

    // The child sleeps, and now the test vouches that it is idle, so nothing is left that could
    // write.
    waits.standstill.judge_processes_by([&](pid_t pid) { return pid == child->pid(); });
    EXPECT_THAT(abandoned([&] { waits.clock.await_sleeper(3s); }),
                HasSubstr(fmt::format("the reader waits for the output of process {}, which is idle", child->pid())));
}

TEST(Standstill, AChildThatTheTestJudgesIdleMayStillWriteWhileTheKernelHasItAwake) {
    Waits waits;
    // The shell loops without a pause, so it is awake although the judge below calls it idle. Both
    // have to agree before the wait counts as vain.
    const auto child =
        must(Child::spawn({.program = "/bin/sh", .arguments = {"-c", "while :; do :; done"}, .output = Stream::Pipe}));
    const ScopeExit end([&] {
        child->end();
        waits.threads.join_all();
    });
    waits.threads.spawn("the reader",
                        [&] { InputWait{waits.clock, "the output", child->pid()}.until_readable(child->output()); });
    waits.standstill.judge_processes_by([&](pid_t pid) { return pid == child->pid(); });
    ASSERT_TRUE(eventually([&] { return !waits.standstill.look().at(0).awaited_input.empty(); }));
    const auto seen = waits.standstill.look();
    EXPECT_FALSE(stuck(seen));
    EXPECT_EQ(describe(seen),
              fmt::format("the reader waits for the output of process {}, which may still write", child->pid()));
}

}  // namespace
}  // namespace vendarilo::test
