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

/// One line of a figure. A row without a target shows what a baseline that does less than ours costs, beside the row
/// that compares with the least that does the same work.
struct Row {
    std::string name;
    Measured measured;
    std::optional<double> target;
};

/// The body of a figure's `main`: prints "<name> <value> <= <target> at load <load>" a row, with the range of the
/// rounds where there were several, and gives the exit code, 0 when every target is met. The load is the machine's
/// average over the last minute of the measurement.
int report(const std::function<std::vector<Row>()>& measure);

/// The same for a figure of one row.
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

/// Our side against several others. Each round the order turns by one, so that every side goes first as often.
struct TimedContest {
    std::function<double()> ours;
    std::vector<std::function<double()>> theirs;
    int rounds = 7;
};

/// Our seconds over each other side's, in the order of `theirs`.
std::vector<Measured> time_ratios(const TimedContest& contest);

/// The most memory that the process has held at one time.
double peak_mib(pid_t process);

/// Runs a program from the PATH, which has to succeed.
void run_tool(std::vector<std::string> words);

/// Runs one of the programs built beside the figures, which has to succeed.
void run_built(const std::string& name, std::vector<std::string> words);

}  // namespace vendarilo::bench
