#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/path.hpp"
#include "collab/engine/answers.hpp"

namespace vendarilo {
struct App;
}

namespace vendarilo::collab::engine {

class Supervisor;

/// The three sides of a comparison: two sets and the one that both came from.
struct Sides {
    Path base;
    Path mine;
    Path theirs;
};

/// The set engine: the separate program that does all reading and writing of Live sets. Any thread may call; the
/// calls take turns, and one that takes ten minutes is stopped. Take a project's lock before calling, never after.
/// What a call has written lasts a power cut once it returns.
class Client {
public:
    /// Starts nothing yet.
    explicit Client(App& app);
    ~Client();

    Result<Fingerprint> fingerprint(const Path& set);

    Result<MachineCheck> machine_check(const Path& manifest);

    Result<Diff> diff(const Path& before, const Path& after);

    /// Writes a copy of the set that refers only to files inside `project_folder`, and collects those files there.
    Result<Pack> pack(const Path& set, const Path& project_folder, const Path& out,
                      const std::optional<Path>& base_manifest = {});

    Result<Merge> merge(const Sides& sides, const Path& out, const std::string& their_name,
                        const std::optional<Path>& choices = {});

    /// What theirs has and mine would drop. The two lists travel as files in `list_folder`, for the time of the call.
    Result<Losses> losses(const Sides& sides, const Path& list_folder, const std::vector<PluginMissing>& absent,
                          const std::vector<Json>& stale);

    /// Writes mine with as much of the plug-in data of theirs as can be carried over.
    Result<Carried> carry(const Sides& sides, const Path& out, const Path& list_folder,
                          const std::vector<PluginMissing>& absent, const std::vector<Json>& stale);

    Result<Frozen> frozen(const Path& set, std::uint64_t track);

    /// Any command, with its answer unchecked: one whose "status" is "error" comes back as it is.
    Result<Json> run_raw(const std::vector<std::string>& arguments);

    /// The same, as parsed, so that a reader can still tell a key given twice.
    Result<JsonDocument> run_document(const std::vector<std::string>& arguments);

    /// Ends the engine's process and refuses further calls. It does not wait for a call that is running.
    void shutdown();

private:
    std::unique_ptr<Supervisor> supervisor_;
};

}  // namespace vendarilo::collab::engine
