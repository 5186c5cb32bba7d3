#include "bench/figure.hpp"

#include <algorithm>

#include "base/crash.hpp"
#include "base/files.hpp"
#include "base/run_program.hpp"
#include "tests/support/expect.hpp"

namespace vendarilo::bench {
namespace {

double seconds_for(const std::function<void()>& work) {
    const auto started = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values.at(values.size() / 2);
}

}  // namespace

int report(std::string_view name, double target, const std::function<double()>& measure) {
    ignore_broken_pipes();
    double value = 0;
    if (!run_catching(name, [&] { value = measure(); })) return 2;
    fmt::print("{} {:.2f} <= {}\n", name, value, target);
    return value <= target ? 0 : 1;
}

double time_ratio(const Race& race) {
    std::vector<double> ours;
    std::vector<double> theirs;
    for (int round = 0; round < race.rounds; ++round) {
        race.prepare();
        ours.push_back(seconds_for(race.ours));
        race.prepare();
        theirs.push_back(seconds_for(race.theirs));
    }
    return median(ours) / median(theirs);
}

double peak_mib(pid_t process) {
    constexpr std::string_view label = "VmHWM:";
    const auto status = test::must(files::read(fmt::format("/proc/{}/status", process)));
    const auto place = status.find(label);
    if (place == std::string::npos) test::abandon("the process has ended");
    return std::stod(status.substr(place + label.size())) / 1024;
}

void run_tool(std::vector<std::string> words) {
    const auto outcome = test::must(run_program({"/usr/bin/env", words}));
    if (!outcome.status.succeeded()) test::abandon(fmt::format("{} failed: {}", words.front(), outcome.errors));
}

}  // namespace vendarilo::bench
