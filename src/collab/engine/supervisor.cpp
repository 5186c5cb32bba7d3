/*
 * Gets commands answered by a serving process that is kept between calls, under a lock held for
 * the whole call. When that process fails, a fresh one is started, greeted and asked again, and
 * after that the command gets a process of its own. A watchdog thread ends a child that overruns
 * the time limit, and the blocked read then returns. Closing raises a flag and ends the tracked
 * child without waiting for the engine lock.
 */
#include "collab/engine/supervisor.hpp"

#include <algorithm>

#include "base/files.hpp"
#include "base/log.hpp"
#include "base/monitor.hpp"
#include "host/tools.hpp"

namespace vendarilo::collab::engine {
namespace {

constexpr std::string_view program_name = "vendarilo-engine";
constexpr auto time_limit = 600s;
constexpr int served_attempts = 2;

constexpr std::string_view closing = "Vendarilo is closing, so the set engine has stopped.";
constexpr std::string_view too_long =
    "Vendarilo stopped this because it took too long. Nothing was changed. Try again.";

/// The first place that has the program; when none has, the place where it belongs.
Result<Path> find_program(const App& app) {
    const auto executable = TRY(app.launch.executable);
    if (!executable.has_relative_path()) return fail("The app folder was not found.");
    const auto folder = executable.parent_path();
    const auto parent = folder.parent_path();
    // A program directly under "/" has "/" as its folder, and the parent of that is "/" again, so
    // the parent's places would only repeat the folder's.
    const bool has_parent = folder.has_relative_path();

    // For /opt/app/bin/vendarilo the search goes through /opt/app/bin/engine,
    // /opt/app/Resources/engine and /opt/app/engine, then the sidecar names beside the program and
    // one folder up.
    std::vector<Path> places{folder / "engine" / program_name};
    if (has_parent) places.push_back(parent / "Resources" / "engine" / program_name);
    if (has_parent) places.push_back(parent / "engine" / program_name);
    places.push_back(sidecar_path_named(folder, program_name, true));
    if (has_parent) places.push_back(sidecar_path_named(parent, program_name, true));

    const auto found = std::ranges::find_if(places, is_file);
    return found == places.end() ? places.front() : *found;
}

Command engine_command(const App& app, const Path& program, Arguments arguments) {
    auto command = program_command(app, program, std::move(arguments));
    command.output = Stream::Pipe;
    // A helper that the engine started would otherwise outlive it and hold the pipe open, and with it the call.
    command.own_process_group = true;
    return command;
}

Command serve_command(const App& app, const Path& program) {
    auto command = engine_command(app, program, {"serve"});
    command.input = Stream::Pipe;
    return command;
}

Command one_shot_command(const App& app, const Path& program, const Arguments& arguments) {
    auto command = engine_command(app, program, arguments);
    // `answer_of` quotes this stream when the output is not JSON.
    command.errors = Stream::Pipe;
    return command;
}

Result<std::shared_ptr<Child>> start(const Command& command) {
    auto child = Child::spawn(command);
    if (!child) return fail("The set engine did not start ({}).", child.error().message);
    return std::shared_ptr(*std::move(child));
}

}  // namespace

Result<JsonDocument> Supervisor::run(const Arguments& arguments) {
    const auto program = TRY(find_program(app_));
    if (app_.launch.variable("VENDARILO_ENGINE_ONE_SHOT")) {
        return run_alone(*TRY(start(one_shot_command(app_, program, arguments))), arguments);
    }

    const auto engine = ENGINE.lock();
    // `shutdown` leaves the server alone when a call holds the lock, so the next call to get the
    // lock drops it here.
    if (ENGINE_CLOSING) {
        engine->server.reset();
        return fail(closing);
    }
    auto answer =
        engine->one_shot_for == program ? run_with(program, arguments) : run_served(*engine, program, arguments);
    // Ending the child makes the call fail with a read error; the user is told of the closing
    // instead.
    if (!answer && ENGINE_CLOSING) return fail(closing);
    return answer;
}

void Supervisor::shutdown() {
    // Raised before the child is taken: a `start_tracked` that gets the child's lock after the
    // exchange then sees the flag and starts nothing.
    ENGINE_CLOSING = true;
    if (const auto child = ENGINE_CHILD.exchange(nullptr)) child->end();
    // Only tried, because a running call holds this lock until it is answered or timed out.
    if (const auto engine = ENGINE.try_lock()) (*engine)->server.reset();
}

Result<JsonDocument> Supervisor::run_served(Engine& engine, const Path& program, const Arguments& arguments) {
    for (int attempt = 0; attempt < served_attempts; ++attempt) {
        if (!engine.server || engine.server->program() != program) {
            if (const auto started = start_server(engine, program); !started) {
                // A start refused because of the closing says nothing about the program, so it is
                // not noted as unable to serve. `run_with` then fails on the same flag.
                if (ENGINE_CLOSING) break;
                log_line("vendarilo-engine serve: {} Running one process per command.", started.error());
                engine.one_shot_for = program;
                break;
            }
        }
        auto& server = *engine.server;
        auto answer = limited(server.child(), arguments, [&] { return server.call(arguments); });
        // Two layers: the outer one is empty after a time-out, the inner one holds the answer or
        // the engine's failure.
        if (answer && *answer) return *std::move(answer);

        engine.server.reset();
        // A time-out is final. Another attempt could keep the user waiting for a further 600
        // seconds.
        if (!answer) return fail(too_long);
        log_line("vendarilo-engine serve: {}", answer->error());
    }
    return run_with(program, arguments);
}

Result<> Supervisor::start_server(Engine& engine, const Path& program) {
    engine.server.reset();
    auto& server = engine.server.emplace(program, TRY(start_tracked(serve_command(app_, program))));
    // The server is already in place before it has proved itself. Without this, a failed greeting
    // would leave it there, and `run_served` would take it for a working one.
    ScopeExit drop([&] { engine.server.reset(); });

    const Arguments greeting{"version"};
    const auto answer = limited(server.child(), greeting, [&] { return server.call(greeting); });
    if (!answer) return fail("The set engine did not start.");
    if (!*answer) return fail(answer->error());
    drop.dismiss();
    return {};
}

Result<JsonDocument> Supervisor::run_with(const Path& program, const Arguments& arguments) {
    return run_alone(*TRY(start_tracked(one_shot_command(app_, program, arguments))), arguments);
}

Result<JsonDocument> Supervisor::run_alone(Child& child, const Arguments& arguments) {
    auto answer = limited(child, arguments, [&] { return answer_of(child); });
    if (!answer) return fail(too_long);
    return *std::move(answer);
}

Result<std::shared_ptr<Child>> Supervisor::start_tracked(const Command& command) {
    // Checked under the lock: `shutdown` then either finds the new process or has kept it from starting.
    const auto latest = ENGINE_CHILD.lock();
    if (ENGINE_CLOSING) return fail(closing);
    *latest = TRY(start(command));
    return *latest;
}

Supervisor::TimedAnswer Supervisor::limited(Child& child, const Arguments& arguments,
                                            const std::function<Result<JsonDocument>()>& call) {
    const auto deadline = app_.network_clock.now() + time_limit;
    Monitor<bool> answered;
    // Needs no lock: the watchdog writes it, and it is read only after the join.
    bool ended = false;
    const auto watchdog = app_.threads.spawn("the set engine's watchdog", [&] {
        ended = !answered.wait_until(app_.network_clock, deadline, std::identity());
        if (ended) child.end();
    });
    // The inner function makes the guard run before `ended` is read, and also when the call
    // throws. Marking the call as answered wakes the watchdog, so the join does not wait for the
    // deadline.
    auto answer = [&] {
        const ScopeExit call_off([&] {
            answered.update([](bool& done) { done = true; });
            watchdog.join();
        });
        return call();
    }();
    // If the answer and the deadline nearly coincide, the watchdog decides: once it has ended the
    // child, even a complete answer is dropped.
    if (!ended) return answer;

    log_line("vendarilo-engine serve: no answer to {} after {} s, ended",
             fmt::format("\"{}\"", arguments.empty() ? "" : arguments.front()), time_limit.count());
    return std::nullopt;
}

}  // namespace vendarilo::collab::engine
