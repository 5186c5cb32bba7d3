/*
 * Finds out which plug-in data the head version has that a local draft would drop, and tries to
 * carry that data into a new set. The comparison takes the base, the packed draft and the head's
 * set, together with the plug-ins missing on this computer and the stale items recorded for the
 * folder. If carrying fails or has nothing to carry, the draft goes on unchanged with its losses
 * listed. A note for a draft kept next to the head can name those losses.
 */
#include "collab/flows/losses.hpp"

#include <algorithm>
#include <span>

#include "base/atomic_file.hpp"
#include "base/log.hpp"
#include "collab/carried/carried.hpp"
#include "collab/flows/merge_folder.hpp"
#include "collab/store/folder.hpp"
#include "collab/transfer/local_files.hpp"

namespace vendarilo::collab::flows {
namespace {

/// What was compared, which carrying needs again, and what the draft would drop.
struct LossCheck {
    engine::Sides sides;
    std::vector<engine::PluginMissing> absent;
    std::vector<Json> stale;
    std::vector<engine::Lost> lost;
};

/// The plug-ins that were missing when the draft was packed, or failing that, those that are missing now.
Result<std::vector<engine::PluginMissing>> absent_plugins(Collab& collab, const LocalCopy& copy,
                                                          const engine::Manifest& manifest) {
    // The list in the manifest is preferred because it belongs to the moment of packing: a plug-in
    // installed since then was still missing when the draft was made. If the list is absent or
    // cannot be read, the computer is checked now.
    if (const auto computer = manifest.extra.find("computer"); computer != manifest.extra.end()) {
        auto noted = from_json<std::vector<engine::PluginMissing>>(member(computer->second, "missing"));
        if (noted) return noted;
    }
    if (!copy.state.last_draft_manifest) return fail("Vendarilo could not check this set.");
    return TRY(collab.engine.machine_check(at(copy.folder, *copy.state.last_draft_manifest))).plugins_missing;
}

Result<Path> set_of_head(const Api& api, const LocalCopy& copy, const std::string& head_id) {
    // When the head is still the version that the copy is based on, its set is already in the
    // folder. Base and head are then the same file.
    if (head_id == copy.state.base_version_id) return base_set_file(copy.folder);
    return version_set(api, copy.state.project_id, copy.folder, head_id);
}

Result<LossCheck> would_lose(Collab& collab, const Api& api, const LocalCopy& copy, const std::string& head_id,
                             const Took& took) {
    LossCheck check{.stale = carried::stale(copy.folder)};
    check.absent = TRY(absent_plugins(collab, copy, took.manifest));
    // The order is base, mine, theirs. Swapping the last two would report what the head lacks
    // instead of what the draft would drop.
    check.sides = {base_set_file(copy.folder), took.packed, TRY(set_of_head(api, copy, head_id))};
    check.lost = TRY(collab.engine.losses(check.sides, merges_dir(copy.folder), check.absent, check.stale)).lost;
    return check;
}

Result<engine::Manifest> manifest_after_carrying(engine::Manifest manifest, const Path& set,
                                                 const engine::Carried& outcome) {
    // The manifest was made for the packed draft, so its digest and size would not fit the newly
    // written set.
    const auto digest = TRY(transfer::sha256_file(set));
    manifest.set.sha256 = digest.sha256;
    manifest.set.size = digest.size;
    // An empty track list leaves the draft's own tracks in place.
    if (!outcome.tracks.empty()) manifest.tracks = outcome.tracks;
    for (const auto& item : outcome.carried) {
        const Json plugin{{"name", item.device}, {"format", item.format}};
        // An entry counts as listed only if the whole object is equal, name and format together.
        // The check runs again for each item, so two carried devices of the same name and format
        // add one entry.
        const bool is_listed = std::ranges::find(manifest.plugins, plugin) != manifest.plugins.end();
        if (item.what == "device" && !is_listed) manifest.plugins.push_back(plugin);
    }
    return manifest;
}

// Compares the engine's fingerprints, not the bytes of the two files.
Result<bool> same_content(Collab& collab, const Path& one, const Path& other) {
    const auto first = TRY(collab.engine.fingerprint(one));
    return first.set_fp == TRY(collab.engine.fingerprint(other)).set_fp;
}

/// Nothing when there is nothing that can be carried.
Result<std::optional<OwnerData>> owner_data(Collab& collab, const Path& folder, const LossCheck& check,
                                            const engine::Manifest& draft_manifest) {
    const auto work_folder = merges_dir(folder);
    // The name is fixed, so each carry for this folder is given the same path. The answer refers
    // to that file and does not hold its content.
    const auto set = work_folder / "carried.als";
    TRY(ensure_folder(work_folder));
    const auto outcome = TRY(collab.engine.carry(check.sides, set, work_folder, check.absent, check.stale));
    if (outcome.carried.empty()) return std::nullopt;

    auto manifest = TRY(manifest_after_carrying(draft_manifest, set, outcome));
    // The fingerprints are compared only if nothing stays lost; otherwise the carried set is not
    // taken to be the same as the head's.
    const bool same = outcome.lost.empty() && TRY(same_content(collab, set, check.sides.theirs));
    return OwnerData{set, std::move(manifest), outcome.lost, outcome.carried, outcome.stale, same};
}

std::vector<std::string> names(const std::vector<engine::Lost>& lost, std::size_t count) {
    std::vector<std::string> listed;
    // `first` must not be asked for more items than there are, hence the minimum.
    for (const auto& item : std::span(lost).first(std::min(count, lost.size()))) {
        listed.push_back(fmt::format("{} on {}", item.device, item.track));
    }
    return listed;
}

}  // namespace

// The remaining fields keep their defaults, so the answer lists no losses.
OwnerData plain_draft(const Took& took) { return {took.packed, took.manifest}; }

Result<OwnerData> compare_with_head(Collab& collab, const Api& api, const LocalCopy& copy, const api::Head& head,
                                    const Took& took) {
    const auto check = TRY(would_lose(collab, api, copy, head.id, took));
    if (check.lost.empty()) return plain_draft(took);

    auto carried = owner_data(collab, copy.folder, check, took.manifest);
    // There are three outcomes: a carried set, nothing to carry, or an error. The last two both
    // end in the plain draft with its losses, and the error is only logged, so trouble with
    // carrying does not stop the caller. Errors from the comparison above are passed on.
    if (carried && *carried) return std::move(**carried);
    if (!carried) log_line("[collab] could not take plug-in data from version {}: {}", head.number, carried.error());
    return OwnerData{took.packed, took.manifest, check.lost};
}

std::string kept_note(std::int64_t head_number, const std::vector<engine::Lost>& lost) {
    if (lost.empty()) return fmt::format("Live work, kept next to version {}", head_number);

    auto listed = names(lost, 3);
    // Five losses give three names and "2 more"; three give just the names. The difference is
    // worked out before the extra entry is added, so that entry is not counted.
    if (lost.size() > listed.size()) listed.push_back(fmt::format("{} more", lost.size() - listed.size()));
    return fmt::format("Live work, kept next to version {}, which has {}", head_number, join(listed, ", "));
}

}  // namespace vendarilo::collab::flows
