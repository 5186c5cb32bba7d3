#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace vendarilo::bench {

/// The body of a figure's `main`: prints "<name> <value> <= <target>" and gives the exit code, 0 when the target is
/// met.
int report(std::string_view name, double target, const std::function<double()>& measure);

/// Two ways to do the same work.
struct Race {
    std::function<void()> ours;
    std::function<void()> theirs;

    /// Runs before every turn of either side, and is not timed.
    std::function<void()> prepare = [] {};
    int rounds = 5;
};

/// The sides take turns, so that both meet the same machine. Gives our median time over theirs.
double time_ratio(const Race& race);

/// The most memory that the process has held at one time.
double peak_mib(pid_t process);

/// Runs a program from the PATH, which has to succeed.
void run_tool(std::vector<std::string> words);

}  // namespace vendarilo::bench
