/*
 * Gathers the reasons why a version may not play here from two sources: a snapshot of the running
 * Live, and the engine's check of this computer against the version's manifest. Only a known
 * mismatch of Live releases blocks. Lacking Packs and plug-ins become warnings, as do checks that
 * could not be made, so the caller gets a result and never an error.
 */
#include "collab/flows/readiness.hpp"

#include <set>

#include "base/digest.hpp"
#include "base/files.hpp"
#include "base/json_file.hpp"
#include "base/scope_exit.hpp"

namespace vendarilo::collab::flows {
namespace {

void check_live(const live_link::Snapshot& running, const engine::Live& saved_with, Readiness& readiness) {
    if (!running.connected || !running.live_version) {
        readiness.warnings.emplace_back("Open Live with the Vendarilo script so the app can check your Live version.");
        return;
    }
    const auto needed = saved_with.known_release();
    const auto yours = engine::release_of(*running.live_version);
    // Says nothing unless both releases are known. A newer Live than the project's blocks just as
    // an older one does.
    if (needed && yours && needed != yours) {
        readiness.blockers.push_back(fmt::format("This project needs Live {}. You have Live {}.", *needed, *yours));
    }
}

Result<engine::MachineCheck> run_machine_check(Collab& collab, const Json& manifest) {
    const auto file = scratch_dir(collab.app) / fmt::format("{}.json", random_id());
    // Set up before the write, so the file goes after the engine's check and also when the write
    // or the check fails.
    const ScopeExit remove_file([&] { std::ignore = remove_item(file); });
    TRY(write_json(file, manifest));
    return collab.engine.machine_check(file);
}

/// The names of the Packs, sorted and each once.
std::set<std::string> checks(const std::vector<engine::PackMissing>& missing) {
    std::set<std::string> names;
    for (const auto& entry : missing) {
        // An entry that names no Pack is passed over, and ten entries for one Pack make a single
        // warning.
        if (entry.pack) names.insert(*entry.pack);
    }
    return names;
}

std::string plugin_warning(const engine::PluginMissing& plugin) {
    // Audio Units cannot be installed on Windows, so the text does not suggest that the plug-in is
    // merely missing.
    if (plugin.reason == "au_on_windows") return fmt::format("{} (AU) exists only on Mac.", plugin.name);
    return fmt::format("{} ({}) was not found on this computer.", plugin.name, plugin.format);
}

void check_machine(Collab& collab, const Json& manifest, std::vector<std::string>& warnings) {
    const auto lacking = run_machine_check(collab, manifest);
    if (!lacking) {
        warnings.emplace_back("Vendarilo could not check this computer's Packs and plugins.");
        return;
    }
    for (const auto& pack : checks(lacking->factory_missing)) {
        warnings.push_back(fmt::format("The {} Pack is not installed on this computer.", pack));
    }
    for (const auto& plugin : lacking->plugins_missing) warnings.push_back(plugin_warning(plugin));
}

}  // namespace

Readiness check_readiness(Collab& collab, const engine::Live& saved_with, const Json& manifest) {
    Readiness readiness;
    check_live(collab.live.snapshot(), saved_with, readiness);
    check_machine(collab, manifest, readiness.warnings);
    return readiness;
}

}  // namespace vendarilo::collab::flows
