/*
 * Puts a shell script where the drive looks for its program and learns from the files it writes
 * what each run was given. Each run notes its arguments, environment and input, then adds its pid
 * to `processes` and carries out the lines set by `will`. A run is at rest once it has exited or
 * left a file named after its pid, and the waiting methods move the clock only then.
 */
#include "tests/drive/support/scripted_program.hpp"

#include <csignal>

#include <sys/wait.h>

#include "base/files.hpp"
#include "host/folders.hpp"

namespace vendarilo::test {

ScriptedProgram::ScriptedProgram(Computer& computer) : computer_(computer), folder_(computer.home / "bin") {
    // `obscure` is answered before anything is noted, so it does not count as a run. The pid is
    // written last: once it can be read, the other files are complete. `exec` keeps the pid, so
    // the sleeping process is the one listed.
    put_script(path(), R"(cd "${0%/*}"
if [ "$1" = obscure ]; then exec tr a-z A-Z; fi
log() { echo "2026/01/02 03:04:05 $1" >&2; }
stay() { touch "staying-$$"; exec sleep 300; }
printf '%s\n' "$@" >arguments
env >environment
cat >remote
echo $$ >>processes
. ./behaviour)");
    will(std::string(mount) + stay);

    auto& app = computer.app;
    // Copied before the setting is changed, since it still names the source.
    std::filesystem::copy(*app.config.tools_folder, folder_);
    // Notes the call like the other tools do, and then removes the link that passes for a mount.
    // Anything but a link is left alone.
    put_script(folder_ / "umount", R"("${0%/*}/record-call" umount "$@" && [ -L "$2" ] && rm "$2")");
    app.config.tools_folder = folder_;
    app.launch.executable = folder_ / "vendarilo";

    feed_.route("GET", "/*", [](const standin::Request&) { return standin::Response{.body = "cursor 1"}; });
    app.config.drive_origin = feed_.origin();
}

void ScriptedProgram::will(std::string_view lines) const { put_file(folder_ / "behaviour", lines); }

std::vector<pid_t> ScriptedProgram::processes() const {
    std::vector<pid_t> pids;
    for (const auto& line : lines_of("processes")) pids.push_back(must(parse_integer<pid_t>(line)));
    return pids;
}

std::vector<std::string> ScriptedProgram::arguments() const { return lines_of("arguments"); }

std::vector<std::string> ScriptedProgram::environment() const { return lines_of("environment"); }

std::vector<std::string> ScriptedProgram::remote() const { return lines_of("remote"); }

pid_t ScriptedProgram::await_run(std::size_t number, std::source_location where) const {
    if (!eventually([&] { return processes().size() >= number; }, where)) {
        abandon("the drive program was not started", where);
    }
    // Runs count from 1, the list from 0.
    const auto pid = processes().at(number - 1);
    if (!eventually([&] { return is_idle(pid); }, where))
        abandon("the drive program did not get through its script", where);
    return pid;
}

void ScriptedProgram::crash(std::source_location where) const {
    const auto pid = processes().back();
    ::kill(pid, SIGKILL);
    if (!eventually([&] { return has_exited(pid); }, where)) abandon("the drive program did not die", where);
}

void ScriptedProgram::let_time_pass_until(const std::function<bool()>& holds, std::source_location where) const {
    auto& clock = computer_.clock;
    // Advances one tick at most per call, and only when the drive sleeps for a tick and its
    // current program is at rest. It returns false even then, so that the drive can react before
    // `holds` is asked again.
    const auto holds_or_tick = [&] {
        if (holds()) return true;
        const bool ticking = clock.has_sleeper(250ms);
        const auto current = parse_integer<pid_t>(content_of(data_dir(computer_.app) / "rclone.pid"));
        if (ticking && current && is_idle(*current)) clock.advance(250ms);
        return false;
    };
    if (!eventually(holds_or_tick, where)) abandon("the drive did not get there", where);
}

drive::MountState ScriptedProgram::settle(drive::MountManager& drive, std::source_location where) const {
    let_time_pass_until([&] { return drive.state().is_settled(); }, where);
    return drive.state();
}

bool ScriptedProgram::is_idle(pid_t pid) const {
    return has_exited(pid) || path_exists(folder_ / fmt::format("staying-{}", pid));
}

std::vector<std::string> ScriptedProgram::lines_of(const std::string& name) const {
    const auto text = read_file(folder_ / name).value_or("");
    const auto lines = split(text, '\n');
    // Text that ends in a line break splits into one empty piece too many: "a\nb\n" gives "a", "b"
    // and "". Dropping the last piece also drops a line still being written, and leaves nothing
    // for a missing file.
    return {lines.begin(), lines.end() - 1};
}

bool has_exited(pid_t child) {
    siginfo_t info{};
    // `WNOWAIT` leaves the child to be reaped by its owner. An error means that it has been reaped
    // already. With `WNOHANG`, `si_pid` stays zero while the child still runs.
    return ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
}

}  // namespace vendarilo::test
