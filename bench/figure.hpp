#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "base/path.hpp"

namespace vendarilo::bench {

/// A figure's value: measured once, or the median of several rounds with the least and the most of them.
struct Measured {
    Measured(double once) : median(once) {}  // NOLINT(google-explicit-constructor): most figures are one number.
    explicit Measured(std::vector<double> rounds);

    double median;
    std::optional<double> least;
    std::optional<double> most;
};

/// The body of a figure's `main`: prints "<name> <value> <= <target>", with the range of the rounds where there were
/// several, and gives the exit code, 0 when the target is met.
int report(std::string_view name, double target, const std::function<Measured()>& measure);

/// What a turn of a race costs.
enum class Cost {
    /// The time it takes.
    Time,

    /// The processor's time in the processes that the turn started and waited for. Where each side is one process that
    /// only computes, this leaves out the moments in which a busy machine had no core for it, which fall on either
    /// side by chance and can make up half of its time.
    ProcessorTimeOfChildren,
};

/// Two ways to do the same work.
struct Race {
    std::function<void()> ours;
    std::function<void()> theirs;

    /// Runs before every turn of either side, and is not counted.
    std::function<void()> prepare = [] {};
    int rounds = 7;
    Cost cost = Cost::Time;
};

/// The sides take turns, and each round the other goes first, so that both meet the same machine: a busy moment
/// lands on one round's pair rather than on one side. Gives our cost over theirs in each round.
Measured time_ratio(const Race& race);

/// The same for two sides that each give the seconds that they took for what is measured.
struct TimedRace {
    std::function<double()> ours;
    std::function<double()> theirs;
    int rounds = 7;
};

Measured time_ratio(const TimedRace& race);

/// The most memory that the process has held at one time.
double peak_mib(pid_t process);

/// Runs a program from the PATH, which has to succeed.
void run_tool(std::vector<std::string> words);

/// Runs one of the programs built beside the figures, which has to succeed.
void run_built(const std::string& name, std::vector<std::string> words);

}  // namespace vendarilo::bench
