/*
 * Starts programs in a private environment and finds them again by it. Long-running ones go
 * through a shell that sends their output to a log in the scratch folder, while `run` and
 * `output_of` wait for the end and hand the output back. Whatever those programs start in turn
 * inherits the same HOME, and by that mark the destructor finds what is left over.
 */
#include "tests/app/harness/session.hpp"

#include <csignal>

#include "base/files.hpp"
#include "tests/support/expect.hpp"

namespace vendarilo::test {
namespace {

/// Empty once the process has ended.
std::string process_file(pid_t pid, std::string_view name) {
    return read_file(fmt::format("/proc/{}/{}", pid, name)).value_or("");
}

}  // namespace

Session::Session()
    : environment{{"HOME", home.path()},
                  {"TMPDIR", scratch.path()},
                  {"XDG_RUNTIME_DIR", scratch.path()},
                  {"LANG", "C.UTF-8"},
                  {"PATH", process_environment()["PATH"]}} {
    std::filesystem::permissions(scratch.path(), std::filesystem::perms::owner_all);
}

Session::~Session() {
    // The last one started ends first, so a program outlives those that were started after it and
    // may depend on it.
    for (; !children_.empty(); children_.pop_back()) terminate(*children_.back());

    // Processes that the children left behind are killed here. The scan repeats until it finds
    // none, since a process can start another between the scan and the signal.
    EXPECT_TRUE(eventually([&] {
        const auto strays = processes();
        for (const auto pid : strays) ::kill(pid, SIGKILL);
        return strays.empty();
    }));
}

Child& Session::start(const Path& program, std::vector<std::string> arguments, std::string_view input) {
    const auto log = with_ending(scratch / program.filename(), ".log");
    // The shell takes the log as $0 and the program with its arguments as "$@". For "xev" with
    // "-name Live" it becomes `setpriv --pdeathsig TERM xev -name Live`, appending to the log.
    // Thanks to `exec` the process id stays the same, so signals sent to the child reach the
    // program itself.
    arguments.insert(arguments.begin(), {"-c", R"(exec setpriv --pdeathsig TERM "$@" >>"$0" 2>&1)", log, program});
    auto& child = *children_.emplace_back(
        must(Child::spawn({"/bin/sh", std::move(arguments), environment, /*input=*/Stream::Pipe})));
    must(child.input().write_all(input));
    must(child.input().close());
    return child;
}

std::string Session::log_of(const std::string& program) const {
    return read_file(scratch / (program + ".log")).value_or("");
}

ProgramOutput Session::run(const Path& program, std::vector<std::string> arguments, std::source_location where) const {
    const auto limit = std::to_string(patience / 1s);
    arguments.insert(arguments.begin(), {"--signal=KILL", limit, program});
    return must(run_program({"/usr/bin/timeout", std::move(arguments), environment}), where);
}

std::string Session::output_of(const Path& program, std::vector<std::string> arguments,
                               std::source_location where) const {
    const auto ran = run(program, arguments, where);
    if (!ran.status.succeeded())
        abandon(fmt::format("{} {}: {}", path_text(program), join(arguments, " "), ran.errors), where);
    return std::string(trim(ran.output));
}

std::vector<pid_t> Session::processes_of(const std::string& program) const {
    auto found = processes();
    // The arguments in cmdline are separated by null characters, and the first one is the program
    // as it was called.
    std::erase_if(found,
                  [&](pid_t pid) { return Path(split(process_file(pid, "cmdline"), '\0')[0]).filename() != program; });
    return found;
}

// Entries in environ end with a null character, so the mark includes one: without it, a home of
// /tmp/a would also match /tmp/ab. A process that ends during the scan reads as empty and does not
// match.
std::vector<pid_t> Session::processes() const {
    // No other process has this home folder.
    const auto mark = "HOME=" + home.path().string() + '\0';
    std::vector<pid_t> found;
    for (const auto& item : must(folder_items("/proc"))) {
        const auto pid = parse_integer<pid_t>(item.filename().native());
        if (pid && contains(process_file(*pid, "environ"), mark)) found.push_back(*pid);
    }
    return found;
}

std::optional<ExitStatus> terminate(Child& child, std::source_location where) {
    child.send_signal(SIGTERM);
    std::ignore = eventually([&] { return child.try_wait().has_value(); }, where);
    return child.try_wait();
}

}  // namespace vendarilo::test
