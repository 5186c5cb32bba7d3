/*
 * Runs measurements and turns them into printed rows and an exit code. A `Race` becomes a
 * `TimedRace` by wrapping each side in a function that gives its cost, and that becomes a contest
 * with one rival, so `time_ratios` holds the only loop over rounds. It collects one ratio a round,
 * and `Measured` reduces them to a median with its range. `report` finishes the whole measurement
 * before it prints its rows.
 */
#include "bench/figure.hpp"

#include <algorithm>

#include <sys/resource.h>

#include "base/crash.hpp"
#include "base/files.hpp"
#include "base/run_program.hpp"
#include "tests/support/build_folders.hpp"
#include "tests/support/expect.hpp"

namespace vendarilo::bench {
namespace {

double seconds_of(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

/// User and system time of the children that have ended and been waited for.
double children_processor_seconds() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
}

double cost_of(Cost cost, const std::function<void()>& work) {
    if (cost == Cost::ProcessorTimeOfChildren) {
        // The kernel's count covers every child since this process began, so only the difference
        // belongs to `work`, which must wait for its children to be counted.
        const auto before = children_processor_seconds();
        work();
        return children_processor_seconds() - before;
    }
    const auto started = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

std::string range_of(const Measured& measured) {
    // A value measured once has no range, and its row shows the number alone.
    if (!measured.least || !measured.most) return "";
    return fmt::format(" ({:.2f} to {:.2f})", *measured.least, *measured.most);
}

/// The first of the three averages of the kernel's run queue.
std::string load_average() {
    // "0.52 0.40 0.31 ..." gives "0.52". The fallback "?" has no space, so `find` gives `npos` and
    // `substr` keeps it whole.
    const auto averages = read_file("/proc/loadavg").value_or("?");
    return averages.substr(0, averages.find(' '));
}

void run_succeeding(std::vector<std::string> words) {
    const auto outcome = test::must(run_program({words.front(), {words.begin() + 1, words.end()}}));
    if (!outcome.status.succeeded()) test::abandon(fmt::format("{} failed: {}", words.front(), outcome.errors));
}

}  // namespace

Measured::Measured(std::vector<double> rounds) {
    if (rounds.empty()) test::abandon("a figure had no rounds");
    std::ranges::sort(rounds);
    // Seven rounds give the fourth value; an even number gives the upper of the middle two, so
    // four rounds give the third.
    median = rounds.at(rounds.size() / 2);
    least = rounds.front();
    most = rounds.back();
}

int report(const std::function<std::vector<Row>()>& measure) {
    ignore_broken_pipes();
    std::vector<Row> rows;
    // Exit code 2 marks a measurement that failed, apart from the 1 of a missed target.
    if (!run_catching("the figure", [&] { rows = measure(); })) return 2;
    const auto load = load_average();
    int status = 0;
    for (const auto& [name, measured, target] : rows) {
        const auto bound = target ? fmt::format(" <= {}", *target) : "";
        fmt::print("{} {:.2f}{}{} at load {}\n", name, measured.median, range_of(measured), bound, load);
        // Compares the unrounded median: 1.104 against 1.1 prints as 1.10 and still misses.
        // Equality meets the target.
        if (target && measured.median > *target) status = 1;
    }
    return status;
}

int report(std::string_view name, double target, const std::function<Measured()>& measure) {
    return report([&] { return std::vector{Row{std::string(name), measure(), target}}; });
}

Measured time_ratio(const Race& race) {
    const auto timed = [&race](const std::function<void()>& side) {
        // Holding references is enough, since every round has run before `time_ratio` returns and
        // `race` goes away.
        return [&race, &side] {
            race.prepare();
            return cost_of(race.cost, side);
        };
    };
    return time_ratio(TimedRace{.ours = timed(race.ours), .theirs = timed(race.theirs), .rounds = race.rounds});
}

Measured time_ratio(const TimedRace& race) {
    return time_ratios({.ours = race.ours, .theirs = {race.theirs}, .rounds = race.rounds}).front();
}

std::vector<Measured> time_ratios(const TimedContest& contest) {
    std::vector<std::function<double()>> sides{contest.ours};
    sides.insert(sides.end(), contest.theirs.begin(), contest.theirs.end());
    std::vector<std::vector<double>> ratios(contest.theirs.size());
    std::vector<double> seconds(sides.size());
    for (int round = 0; round < contest.rounds; ++round) {
        for (std::size_t turn = 0; turn < sides.size(); ++turn) {
            // With three sides the orders are 0 1 2, then 1 2 0, then 2 0 1. Costs are stored by
            // side, not by turn.
            const auto side = (static_cast<std::size_t>(round) + turn) % sides.size();
            seconds[side] = sides[side]();
        }
        // Side 0 is ours, so rival `other` sits at `other + 1`. Dividing within the round keeps
        // its shared conditions together.
        for (std::size_t other = 0; other < ratios.size(); ++other)
            ratios[other].push_back(seconds[0] / seconds[other + 1]);
    }
    std::vector<Measured> measured;
    for (auto& rounds : ratios) measured.emplace_back(std::move(rounds));
    return measured;
}

double peak_mib(pid_t process) {
    constexpr std::string_view label = "VmHWM:";
    const auto status = test::must(read_file(fmt::format("/proc/{}/status", process)));
    const auto place = status.find(label);
    // A process that has ended but was not yet waited for still has a status file, without this
    // line.
    if (place == std::string::npos) test::abandon("the process has ended");
    // `stod` skips the blanks and stops at the unit: "20480 kB" gives 20 MiB.
    return std::stod(status.substr(place + label.size())) / 1024;
}

void run_tool(std::vector<std::string> words) {
    // `env` looks the program up in the PATH.
    words.insert(words.begin(), "/usr/bin/env");
    run_succeeding(std::move(words));
}

void run_built(const std::string& name, std::vector<std::string> words) {
    words.insert(words.begin(), test::program_folder() / name);
    run_succeeding(std::move(words));
}

}  // namespace vendarilo::bench
