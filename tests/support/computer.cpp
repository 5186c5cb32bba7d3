/*
 * Wires an application to fakes, manual clocks and a home folder of its own, and controls how its
 * runs begin and end. The constructor hands over the fakes, then lets the standstill judge waits
 * on both clocks. A run ends with `stop`, before anything its threads use is destroyed;
 * `start_again` then drops what was owned and puts fresh clocks in place.
 */
#include "tests/support/computer.hpp"

#include <filesystem>

#include "account/sign_in.hpp"
#include "base/files.hpp"
#include "tests/support/build_folders.hpp"
#include "tests/support/tool_calls.hpp"

namespace vendarilo::test {
namespace {

Config test_config() {
    auto config = Config::built_in();
    config.live_link_port = 0;
    config.tools_folder = source_folder() / "standins" / "tools";
    return config;
}

Launch launch_in(const Path& home) {
    auto environment = process_environment();
    // Settings from the shell that runs the tests must not reach the application.
    std::erase_if(environment, [](const auto& variable) { return variable.first.starts_with("VENDARILO_"); });
    environment["HOME"] = home;
    return {program_folder() / "vendarilo", {}, environment};
}

}  // namespace

/// The stand-in set engine that serves one request after another reads its next one as soon as it has answered, and
/// so, asleep, waits for the application.
bool is_serving_engine(pid_t pid) {
    std::error_code failure;
    const auto program = std::filesystem::read_symlink(fmt::format("/proc/{}/exe", pid), failure);
    const auto arguments = read_file(fmt::format("/proc/{}/cmdline", pid)).value_or("");
    // A process that has gone gives no link, so the answer is false. The kernel ends each argument
    // with a NUL; the explicit length 6 keeps it, where a plain literal would be cut to five
    // characters.
    return !failure && std::filesystem::equivalent(program, program_folder() / "vendarilo-engine", failure) &&
           arguments.ends_with(std::string("serve\0", 6));
}

Computer::Computer()
    : app{.config = test_config(),
          .launch = launch_in(home.path()),
          .clock = clock,
          .network_clock = network_clock,
          .keychain = keychain,
          .dialogs = dialogs,
          .page = page,
          .window_frame = window_frame,
          .workspace = desktop,
          .input = desktop,
          .accessibility = desktop} {
    standstill.judge_processes_by(is_serving_engine);
    judge_waits();
}

Computer::~Computer() {
    // Threads may still use the owned objects, so they end first; the objects then go last made
    // first, since a later one may refer to an earlier.
    stop();
    while (!owned_.empty()) owned_.pop_back();
}

void Computer::sign_in(const std::string& email, const std::string& token) {
    must(save_sign_in(app, {email, token}, "device-1"));
}

std::vector<std::string> Computer::tool_calls(const std::string& tool) const {
    return recorded_calls(home.path(), tool);
}

void Computer::set_tool_fails(const std::string& tool, bool fails) const {
    const auto mark = home / ".stand-ins" / (tool + ".fails");
    if (fails) {
        put_file(mark, "");
    } else {
        must(remove_tree(mark));
    }
}

void Computer::forget_other_threads() {
    clock.stop_judging_waits();
    network_clock.stop_judging_waits();
}

void Computer::stop() {
    // A thread asleep on a clock would keep `join_all` waiting, so both clocks stop first.
    clock.stop();
    network_clock.stop();
    app.threads.join_all();
}

void Computer::start_again() {
    while (!owned_.empty()) owned_.pop_back();
    app.LAST.exchange(std::nullopt);

    // A clock that has stopped stays so, and the application refers to these two, so new ones take their places.
    for (auto* const each : {&clock, &network_clock}) {
        // Read before the clock is destroyed: one that stopped at 12:00 comes back at 12:01, at
        // the same address, so that references to it hold.
        const auto later = each->wall_time() + 1min;
        std::destroy_at(each);
        std::construct_at(each)->set_wall_time(later);
    }
    // The new clocks have no judge yet.
    judge_waits();
}

void Computer::judge_waits() {
    clock.judge_waits_by(standstill);
    network_clock.judge_waits_by(standstill);
}

}  // namespace vendarilo::test
