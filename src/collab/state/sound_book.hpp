#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"

namespace vendarilo::collab {

class Collab;

/// What the page is told about the work on a track's sound.
struct SoundNote {
    /// "freezing", "saving", "unfreezing", "uploading" or "getting".
    std::optional<std::string> work;

    /// The sentence of the last failure.
    std::optional<std::string> error;
};

/// A row is looked at again only when one of these changes.
struct SeenRow {
    std::int64_t rev = 0;
    bool missing = false;

    bool operator==(const SeenRow&) const = default;
};

using PluginNames = std::vector<std::string>;

/// What this computer knows about the sounds of the current live work. The maps go by track id.
struct SoundBook {
    std::map<std::string, SoundNote> notes;

    /// Whether the user wants to hear the track's shared sound, once they have said so.
    std::map<std::string, bool> choices;

    std::map<std::string, SeenRow> seen;

    /// Rows have arrived at least once.
    bool started = false;

    /// The project's plug-ins that this computer lacks, once somebody has asked the engine.
    std::optional<PluginNames> lacking;
};

/// Empties the book, for a new join.
void new_session(Collab& collab);

/// What the user has chosen for the row's track, if anything.
std::optional<bool> sound_choice_for(const Collab& collab, const Json& row);

/// Sets "work", "error" and "lacks" on each row that is an object. May be called with `ACTIVE` held.
void decorate(Collab& collab, std::vector<Json>& rows);

/// Whether the row's instrument is missing here, by the script's word or because it is among the lacking plug-ins.
bool lacks_instrument(const Json& row, const PluginNames& lacking);

/// The form in which plug-in names are compared: letters and digits only, in lower case.
std::string plain_plugin_name(std::string_view name);

}  // namespace vendarilo::collab
