#include "shell/run.hpp"

#include <csignal>
#include <cstdlib>

#include <unistd.h>

#include "base/crash.hpp"
#include "base/log.hpp"
#include "base/posix.hpp"
#include "host/folders.hpp"
#include "host/tools.hpp"
#include "shell/commands.hpp"
#include "shell/deep_link.hpp"
#include "shell/lifecycle.hpp"
#include "shell/window.hpp"

namespace vendarilo {
namespace {

Result<> run_event_loop(Shell& shell) {
    auto& loop = shell.platform.loop;
    Result<> started;
    loop.run({
        .ready =
            [&](const std::vector<std::string>& links) {
                // Setup's own outcome and that of the services that follow the first page, whichever fails.
                const auto went = [&](const Result<>& outcome) {
                    if (outcome) return;
                    started = outcome;
                    loop.exit();
                };
                // A setup that threw has left the application half made, which is no way to go on.
                if (!run_catching("setup", [&] { went(setup(shell, links, went)); })) {
                    went(fail("setup stopped unexpectedly"));
                }
            },
        .reopened = [&] { show_main(shell); },
        .links_opened =
            [&](const std::vector<std::string>& links) {
                if (const auto project = first_linked_project(links)) open_project(shell, *project);
            },
        .exiting = [&] { run_exit_steps(shell); },
    });
    return started;
}

/// The exit steps end the drive and the engine. Any other child is one that a thread still waits for, and that thread
/// will never get to end it.
void kill_remaining_children() {
    for (const auto child : child_processes()) {
        const bool leads_group = ::getpgid(child) == child;
        ::kill(leads_group ? -child : child, SIGKILL);
    }
}

/// The new process waits in its single-instance check until this one has gone.
Result<> relaunch(const App& app) {
    auto command = program_command(app, TRY(app.launch.executable), {});
    command.errors = Stream::Inherit;

    // When an application that the login item started ends, launchd kills the rest of its process group.
    command.own_process_group = true;
    auto successor = Child::spawn(command);
    if (!successor) return fail("could not start again: {}", successor.error().message);

    // Let go of, since a `Child` ends its process when it goes.
    std::ignore = successor->release();
    return {};
}

}  // namespace

Result<> run_to_end(Shell& shell) {
    const auto claim = shell.platform.instance.claim(data_dir(shell.app), shell.app.clock);
    if (!claim) return fail("error while building Vendarilo: {}", claim.error());
    if (claim == Instance::Claim::HandedOver) return {};

    shell.monitoring.init();
    if (const auto ran = run_event_loop(shell); !ran) return fail("could not start: {}", ran.error());
    return {};
}

void run(Config config, Launch launch, const Platform& platform) {
    Clock clock;
    PageChannel page(platform.loop, platform.main_window, config.service_origin);
    App app{
        .config = std::move(config),
        .launch = std::move(launch),
        .clock = clock,
        .network_clock = clock,
        .keychain = platform.keychain,
        .dialogs = platform.dialogs,
        .page = page,
        .window_frame = platform.window_frame,
        .workspace = platform.workspace,
        .input = platform.input,
        .accessibility = platform.accessibility,
    };
    Shell shell{app, platform, page};
    add_all_commands(shell);

    auto outcome = run_to_end(shell);
    kill_remaining_children();
    if (outcome && shell.relaunches) outcome = relaunch(app);
    if (!outcome) log_line("vendarilo: {}", outcome.error());
    std::_Exit(outcome ? EXIT_SUCCESS : EXIT_FAILURE);
}

}  // namespace vendarilo
