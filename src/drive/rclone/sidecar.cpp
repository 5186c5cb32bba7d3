/*
 * Finds the drive program and runs it in two ways: briefly, to obscure a token, and for long, to
 * hold a mount. Both go through command, which cleans the environment, and spawn, which words the
 * error. While a child is being waited for or its log is read, a stop hook on the application's
 * clock can kill it, so that a shutdown need not wait for it.
 */
#include "drive/rclone/sidecar.hpp"

#include <algorithm>
#include <csignal>

#include "base/files.hpp"
#include "base/run_program.hpp"
#include "host/folders.hpp"
#include "host/tools.hpp"

namespace vendarilo::drive::rclone {
namespace {

/// Each of the program's options can be set by a variable, and the user's own must not reach this copy.
Command command(const App& app, const Path& program, std::vector<std::string> arguments) {
    auto description = program_command(app, program, std::move(arguments));
    // Names are compared in capitals, so "rclone_config" goes as well. This must come before
    // spawn_mount adds the plan's own RCLONE_ variables, or they would be removed too.
    std::erase_if(description.environment,
                  [](const auto& variable) { return ascii_upper(variable.first).starts_with("RCLONE_"); });
    return description;
}

Result<std::shared_ptr<Child>> spawn(const Command& description) {
    auto child = Child::spawn(description);
    if (!child) return fail("The drive program could not start ({}).", child.error().message);
    return std::move(*child);
}

Result<std::shared_ptr<const File>> remote_file(const App& app, std::string_view remote) {
    const auto folder = data_dir(app);
    std::ignore = create_folders(folder);
    auto file = File::unnamed(folder, remote);
    if (!file) return fail("The drive program could not start ({}).", file.error().message);
    return std::make_shared<const File>(*std::move(file));
}

// The hook holds a plain reference, so the child must outlive it. Callers keep a shared pointer
// that is declared before the hook or captured by the thread.
StopHook kill_when_stopped(Clock& clock, Child& child) {
    return {clock, [&child] { child.send_signal(SIGKILL); }};
}

}  // namespace

Result<Path> rclone_path(const App& app) {
    const auto executable = TRY(app.launch.executable);
    // An empty path and a bare root both lack a relative part, and neither names a file whose
    // folder could be searched.
    if (!executable.has_relative_path()) return fail("The app folder was not found.");
    return sidecar_path_named(executable.parent_path(), "rclone", true);
}

Result<std::string> obscure(App& app, const Path& program, std::string_view token) {
    auto description = command(app, program, {"obscure", "-"});
    description.input = Stream::Pipe;
    description.output = Stream::Pipe;
    const auto child = TRY(spawn(description));
    const auto interrupt = kill_when_stopped(app.clock, *child);

    TRY(child->input().write_all(token));
    // Closing the pipe tells the program that the token is complete. Without it, the program would
    // go on reading while collect_output waits for its answer.
    child->input() = File();
    const auto answer = TRY(collect_output(*child));

    // It goes into a settings file, where a line break would begin a setting of its own.
    std::string obscured(trim(utf8_lossy(answer.output)));
    // Bytes outside ASCII fail this test too, so a replacement character put in by utf8_lossy also
    // leads to a refusal.
    const auto is_visible = [](char c) { return c >= '!' && c <= '~'; };
    const bool is_one_word = !obscured.empty() && std::ranges::all_of(obscured, is_visible);
    if (!is_one_word || !answer.status.succeeded()) return fail("The drive program did not accept the sign-in.");
    return obscured;
}

Result<MountChild> spawn_mount(App& app, const Path& program, const MountPlan& plan, LineHandler on_line) {
    auto description = command(app, program, plan.args);
    description.environment.insert(plan.env.begin(), plan.env.end());
    description.input_file = TRY(remote_file(app, plan.remote));
    description.errors = Stream::Pipe;
    MountChild started{TRY(spawn(description)), std::make_shared<Tail>()};

    // The log has to be read for as long as the program runs, since a full pipe would block it.
    // The thread's copy of `started` shares the child and the tail with the caller, so both live
    // until the reading ends. The handler runs on this thread, not the caller's.
    app.threads.spawn("the drive program's log reader", [&app, started, on_line = std::move(on_line)] {
        const auto interrupt = kill_when_stopped(app.clock, *started.child);
        read_error_output(started.child->errors(), *started.tail, on_line,
                          InputWait{app.clock, "the drive program's error output", started.child->pid()});
    });
    return started;
}

}  // namespace vendarilo::drive::rclone
