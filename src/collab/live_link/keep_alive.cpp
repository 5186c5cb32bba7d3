/*
 * Runs a connection's reading on the calling thread while one thread pings and another watches for
 * silence. Both share the pulse, and whichever ends first hangs up, which is meant to end the
 * reading too.
 */
#include "collab/live_link/keep_alive.hpp"

#include <algorithm>

namespace vendarilo::collab::live_link {
namespace {

constexpr Duration ping_period = 5s;
constexpr Duration longest_silence = 20s;

}  // namespace

// With a pong at 100 s and patience until 160 s, the deadline is 180 s instead of 120 s.
Instant KeepAlive::Pulse::deadline() const { return std::max(last_pong, patient_until) + longest_silence; }

void KeepAlive::watch_over(const Connection& connection) {
    pulse_.lock()->open = true;
    // Counts the silence from now, not from an earlier connection's last pong.
    note_pong();

    // Two threads, because a ping blocks for good once a hung script has let the socket's buffer fill up.
    const auto pinger = app_.threads.spawn("Live link pings", [&] {
        ping_until_closed(connection);
        connection.hang_up();
    });
    const auto watchdog = app_.threads.spawn("Live link watchdog", [&] {
        wait_for_silence();
        connection.hang_up();
    });
    const ScopeExit close([&] {
        // Wakes both threads, which must be joined before `connection` goes away, since they hold
        // it by reference.
        pulse_.update([](Pulse& pulse) { pulse.open = false; });
        watchdog.join();
        pinger.join();
    });
    connection.serve();
}

void KeepAlive::note_pong() {
    pulse_.update([&](Pulse& pulse) { pulse.last_pong = app_.network_clock.now(); });
}

void KeepAlive::be_patient(Duration duration) {
    // Replaces the earlier span, even with a shorter one.
    pulse_.update([&](Pulse& pulse) { pulse.patient_until = app_.network_clock.now() + duration; });
}

void KeepAlive::ping_until_closed(const Connection& connection) {
    auto& clock = app_.network_clock;
    for (std::uint64_t count = 1;; ++count) {
        const bool closed = pulse_.wait_for(clock, ping_period, [](const Pulse& pulse) { return !pulse.open; });
        if (closed || clock.stopped() || !connection.ping(std::to_string(count))) return;
    }
}

void KeepAlive::wait_for_silence() {
    for (auto known = pulse_.copy(); known.open; known = pulse_.copy()) {
        // A pong moves the deadline, and the loop then waits for the new one.
        const auto moved = [&](const Pulse& pulse) { return !pulse.open || pulse.deadline() != known.deadline(); };
        if (!pulse_.wait_until(app_.network_clock, known.deadline(), moved)) return;
    }
}

}  // namespace vendarilo::collab::live_link
