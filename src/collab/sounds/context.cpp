/*
 * Finds the folder and set of live work, and keeps what the sound steps share in the book: the
 * missing plug-ins and each track's note. Each access to the book takes its lock for a single
 * statement.
 */
#include "collab/sounds/context.hpp"

#include "collab/flows/local.hpp"
#include "collab/sounds/requests.hpp"
#include "collab/store/folder.hpp"

namespace vendarilo::collab::sounds {

Result<Place> here(Collab& collab, const std::string& project_id) {
    const auto copy = TRY(flows::existing_copy(collab, project_id));
    const auto set = live_set(collab, project_id);
    if (!set) return fail(not_in_live_work);
    return Place{copy.folder, *set};
}

PluginNames lacking(Collab& collab, const Path& folder) {
    // The lock is released before the engine is asked, so a slow check does not hold up others who
    // need the book.
    if (auto known = collab.BOOK.lock()->lacking) return *std::move(known);

    PluginNames names;
    if (const auto check = collab.engine.machine_check(base_manifest_file(folder))) {
        for (const auto& plugin : check->plugins_missing) names.push_back(plugin.name);
    }
    // Stored after a failed check too, so the empty answer stands and the engine is not asked
    // again.
    collab.BOOK.lock()->lacking = names;
    return names;
}

void note(Collab& collab, const std::string& track, SoundNote next) {
    collab.BOOK.lock()->notes[track] = std::move(next);
    sounds_changed(collab);
}

Result<> note_outcome(Collab& collab, const std::string& track, Result<> outcome) {
    note(collab, track, outcome ? SoundNote() : SoundNote{.error = outcome.error()});
    return outcome;
}

}  // namespace vendarilo::collab::sounds
