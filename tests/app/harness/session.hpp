#pragma once

#include <memory>
#include <source_location>
#include <string>
#include <vector>

#include "base/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace vendarilo::test {

/// Somebody's login session: a home folder, and the programs that run in it. They see nothing of the real user's, and
/// all of them end with it, as they do when the test's process is killed.
class Session {
public:
    Session();
    ~Session();

    TempFolder home;

    /// For sockets, logs and the programs' temporary files.
    TempFolder scratch;

    /// For the programs started from now on.
    Environment environment;

    /// Starts a program, found on the PATH, that goes on running. From the test's own thread only.
    Child& start(const Path& program, std::vector<std::string> arguments = {}, std::string_view input = "");

    /// What the programs of that file name have printed so far, on both streams.
    std::string log_of(const std::string& program) const;

    /// Runs a program to its end.
    ProgramOutput run(const Path& program, std::vector<std::string> arguments,
                      std::source_location where = std::source_location::current()) const;

    /// The same for one that has to succeed; its output without the white space around it.
    std::string output_of(const Path& program, std::vector<std::string> arguments,
                          std::source_location where = std::source_location::current()) const;

    /// The session's processes of that program name, whoever started them.
    std::vector<pid_t> processes_of(const std::string& program) const;

private:
    std::vector<pid_t> processes() const;

    std::vector<std::unique_ptr<Child>> children_;
};

/// Asks the process alone to end, without those it has started, and waits. Nothing when patience runs out.
std::optional<ExitStatus> terminate(Child& child, std::source_location where = std::source_location::current());

}  // namespace vendarilo::test
