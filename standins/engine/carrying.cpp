/*
 * Compares the plug-ins of two sets against their common base and sorts each difference into
 * carried or lost, or passes over it. Tracks and plug-ins are matched by name. Comparisons read
 * `mine` as it was given, while changes go into the copy in the result, so one carried plug-in
 * does not affect how the next is judged.
 */
#include "standins/engine/carrying.hpp"

#include <algorithm>

namespace vendarilo::standin {
namespace {

/// The settings of a track's plug-in; null when the track or the plug-in is not there.
Json data_of(const ToyTrack* track, const ToyPlugin& plugin) {
    if (!track) return nullptr;
    const auto found = std::ranges::find(track->plugins, plugin.name, &ToyPlugin::name);
    return found == track->plugins.end() ? Json() : Json(found->data);
}

Json item(const ToyTrack& track, const ToyPlugin& plugin, std::string_view what) {
    return {{"track", track.name}, {"device", plugin.name}, {"format", plugin.format}, {"what", what}};
}

Json stale_entry(const ToyTrack& track, const ToyPlugin& plugin, const Json& held) {
    return {{"track", track.name}, {"device", plugin.name}, {"format", plugin.format}, {"n", 1}, {"held", held}};
}

// Replaces a plug-in of the same name where it stands, which keeps the order, or else adds it at
// the end.
void put_plugin(ToyTrack& track, const ToyPlugin& plugin) {
    const auto found = std::ranges::find(track.plugins, plugin.name, &ToyPlugin::name);
    (found == track.plugins.end() ? track.plugins.emplace_back() : *found) = plugin;
}

}  // namespace

ToyCarry carry_plugins(const ToySet& base, const ToySet& mine, const ToySet& theirs,
                       const std::vector<std::string>& absent, const std::vector<Json>& stale) {
    ToyCarry carry{.set = mine};
    for (const auto& track : theirs.tracks) {
        if (!mine.find(track.name)) {
            // A track that the base has was removed by mine, and that choice stands. One that the
            // base lacks is new in theirs and counts as lost.
            if (!base.find(track.name))
                carry.lost.push_back(item(track, {.name = "everything", .format = ""}, "track"));
            continue;
        }
        for (const auto& plugin : track.plugins) {
            const auto held = data_of(mine.find(track.name), plugin);
            const auto original = data_of(base.find(track.name), plugin);
            if (held == plugin.data) continue;

            const auto entry = stale_entry(track, plugin, held);
            const auto difference = item(track, plugin, held.is_null() ? "device" : "settings");
            const bool cannot_load = !held.is_null() && std::ranges::count(absent, plugin.name) > 0;
            // Null means "not there", so equality also covers a plug-in that only theirs added.
            // With settings as base/mine/theirs, 1/1/2 is carried, 1/2/3 is lost, and 1/2/1 is
            // passed over because only mine changed. A stale entry includes what mine held, so it
            // stops matching once mine changes those settings.
            if (held == original || cannot_load || std::ranges::count(stale, entry) > 0) {
                put_plugin(carry.set.track(track.name), plugin);
                carry.carried.push_back(difference);
                carry.stale.push_back(entry);
            } else if (original != plugin.data) {
                carry.lost.push_back(difference);
            }
        }
    }
    return carry;
}

}  // namespace vendarilo::standin
