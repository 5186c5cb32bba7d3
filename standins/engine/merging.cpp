/*
 * Compares and merges toy sets by track name. merge_tracks picks a side for each name, gathers the
 * winning tracks or the conflicts, and then uses changes_between to tell how the result differs
 * from mine.
 */
#include "standins/engine/merging.hpp"

namespace vendarilo::standin {
namespace {

std::vector<std::string> track_names(const ToySet& first, const ToySet& second) {
    std::vector<std::string> names;
    names.reserve(first.tracks.size() + second.tracks.size());
    for (const auto& track : first.tracks) names.push_back(track.name);
    for (const auto& track : second.tracks) {
        if (!first.find(track.name)) names.push_back(track.name);
    }
    return names;
}

/// Empty when only the user can say.
std::string winning_side(const ToyTrack* base, const ToyTrack* mine, const ToyTrack* theirs) {
    // The same change on both sides counts as mine and is no conflict. Null takes part too: when
    // mine equals the base and theirs is null, "theirs" wins and the track goes.
    if (same_work(theirs, base) || same_work(theirs, mine)) return "mine";
    return same_work(mine, base) ? "theirs" : "";
}

}  // namespace

std::vector<std::string> changes_between(const ToySet& before, const ToySet& after) {
    std::vector<std::string> changes;
    for (const auto& name : track_names(before, after)) {
        const auto* const was = before.find(name);
        const auto* const is = after.find(name);
        if (same_work(was, is)) continue;
        const auto* const change = !was ? "added" : !is ? "removed" : "changed";
        changes.push_back(fmt::format("{} {}", change, name));
    }
    return changes;
}

ToyMerge merge_tracks(const ToySet& base, const ToySet& mine, const ToySet& theirs, const Choices& choices) {
    ToyMerge merge{.set = {.creator = mine.creator}};
    for (const auto& name : track_names(mine, theirs)) {
        auto side = winning_side(base.find(name), mine.find(name), theirs.find(name));
        // A choice counts only where the comparison settles nothing; it cannot overrule a change
        // that one side alone made.
        if (side.empty() && choices.contains(name)) side = choices.at(name);

        if (side != "mine" && side != "theirs") {
            // The winning side may have removed the track. Then find gives null, and the name is
            // neither merged nor a conflict.
            merge.conflicts.push_back(name);
        } else if (const auto* const track = (side == "mine" ? mine : theirs).find(name)) {
            merge.set.tracks.push_back(*track);
        }
    }
    merge.changes = changes_between(mine, merge.set);
    return merge;
}

}  // namespace vendarilo::standin
