#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "collab/engine/server.hpp"
#include "host/app.hpp"
#include "host/lock_order.hpp"

namespace vendarilo::collab::engine {

/// Gets a command answered. It keeps one engine process serving, tries a failed command again on a fresh one, and
/// falls back on one process per command.
class Supervisor {
public:
    explicit Supervisor(App& app) : app_(app) {}

    Result<JsonDocument> run(const Arguments& arguments);
    void shutdown();

private:
    struct Engine {
        std::optional<Server> server;

        /// A program that would not serve, and is not asked to again.
        std::optional<Path> one_shot_for;
    };

    /// Nothing when the time limit ended the process.
    using TimedAnswer = std::optional<Result<JsonDocument>>;

    Result<JsonDocument> run_served(Engine& engine, const Path& program, const Arguments& arguments);
    Result<> start_server(Engine& engine, const Path& program);
    Result<JsonDocument> run_with(const Path& program, const Arguments& arguments);
    Result<JsonDocument> run_alone(Child& child, const Arguments& arguments);

    /// Starts a process that `shutdown` will find, unless it came first.
    Result<std::shared_ptr<Child>> start_tracked(const Command& command);

    TimedAnswer limited(Child& child, const Arguments& arguments, const std::function<Result<JsonDocument>()>& call);

    App& app_;

    /// Held for the whole of a call.
    Guarded<Engine> ENGINE{LockOrder::engine};
    std::atomic<bool> ENGINE_CLOSING = false;

    /// The latest process, within reach of `shutdown` while a call holds `ENGINE`.
    Guarded<std::shared_ptr<Child>> ENGINE_CHILD;
};

}  // namespace vendarilo::collab::engine
