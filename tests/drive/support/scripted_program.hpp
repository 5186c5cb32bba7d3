#pragma once

#include <string>
#include <vector>

#include "drive/mount_manager.hpp"
#include "standins/service/http_server.hpp"
#include "tests/support/computer.hpp"

namespace vendarilo::test {

/// A shell script in the drive program's place, for what the real one cannot be made to do on cue. It never answers
/// on its remote control.
class ScriptedProgram {
public:
    // Lines for `will`. A link to another device passes for a mount; one to a device file cannot be listed.
    static constexpr const char* mount = R"(rm -r "$3"; ln -s /dev "$3";)";
    static constexpr const char* mount_unlistable = R"(rm -r "$3"; ln -s /dev/null "$3";)";
    static constexpr const char* stay = "stay";

    /// Moves the computer's executable beside the script, has its tools take the script's mounts down, and gives it a
    /// change feed in which nothing happens.
    explicit ScriptedProgram(Computer& computer);

    Path path() const { return folder_ / "rclone"; }

    /// What each later mount command does. `log TEXT` writes a line of error output.
    void will(std::string_view lines) const;

    /// Those that were started so far, oldest first.
    std::vector<pid_t> processes() const;
    std::vector<std::string> arguments() const;
    std::vector<std::string> environment() const;

    /// What the latest process read on its standard input.
    std::vector<std::string> remote() const;

    /// Waits until the process with this number, from 1, has exited or come to `stay`. Time must not move before.
    pid_t await_run(std::size_t number, std::source_location where = std::source_location::current()) const;

    /// Kills the latest process and waits until it is dead.
    void crash(std::source_location where = std::source_location::current()) const;

    /// Lets the drive's short waits pass, but never while the script is at work: it takes no time on the clock.
    void let_time_pass_until(const std::function<bool()>& holds,
                             std::source_location where = std::source_location::current()) const;

    /// The same until a drive that was started has settled.
    drive::MountState settle(drive::MountManager& drive,
                             std::source_location where = std::source_location::current()) const;

private:
    bool is_idle(pid_t pid) const;
    std::vector<std::string> lines_of(const std::string& name) const;

    Computer& computer_;
    Path folder_;
    standin::HttpServer feed_;
};

/// Also true for a child that has not been reaped yet.
bool has_exited(pid_t child);

}  // namespace vendarilo::test
