#include "collab/drafts/making.hpp"

#include "base/files.hpp"
#include "base/json_file.hpp"
#include "base/scope_exit.hpp"
#include "collab/drafts/set_notes.hpp"
#include "collab/events/page_events.hpp"
#include "collab/store/folder.hpp"
#include "collab/store/stamps.hpp"

namespace vendarilo::collab::drafts {
namespace {

/// An item with nothing but the paths of its files, which sort in the order in which drafts are made.
Item new_item(App& app) {
    const auto stamp = new_stamp(app);
    Item item;
    item.packed = fmt::format("{}/drafts/{}.als", meta_name, stamp);
    item.manifest = fmt::format("{}/drafts/{}.manifest.json", meta_name, stamp);
    item.diff = fmt::format("{}/drafts/{}.diff.json", meta_name, stamp);
    return item;
}

std::optional<Path> base_manifest_if_there(const Path& folder) {
    auto file = base_manifest_file(folder);
    if (!is_file(file)) return std::nullopt;
    return file;
}

/// Writes the manifest, with a description of this computer when the engine can give one.
Result<> write_manifest(Collab& collab, const Path& folder, const Path& file, engine::Manifest manifest,
                        std::optional<transfer::FileStamp> set_stamp) {
    TRY(write_json(file, manifest));
    const auto check = collab.engine.machine_check(file);
    if (!check) return {};

    Json computer{{"missing", as_json(check->plugins_missing)}, {"platform", "macos"}};
    if (const auto ids = set_stamp ? live_ids(folder, *set_stamp, manifest.tracks.size()) : std::nullopt) {
        computer["liveIds"] = *ids;
    }
    manifest.extra["computer"] = std::move(computer);
    return write_json(file, manifest);
}

Result<bool> queue_unless_held_by(Collab& collab, const HeldState& state, const std::optional<std::string>& parent_fp,
                                  Progress progress) {
    const auto& held = state.held();
    const auto set = state.set();
    if (!is_file(set.path())) return fail("{} is missing from the project folder.", state->set_name);
    if (frozen_in_file(collab, set.path())) return false;
    if (parent_fp && known_fp(held.folder(), set.path()) == parent_fp) return false;

    if (progress == Progress::Shown) events::emit_progress(collab.app, held.project_id(), "packing");
    const auto item = TRY(pack_draft(collab, set, parent_fp));
    if (!item) return false;
    TRY(enqueue(held, *item));
    return true;
}

}  // namespace

Result<std::optional<Item>> pack_draft(Collab& collab, const HeldFile& held_set,
                                       const std::optional<std::string>& parent_fp) {
    const auto& folder = held_set.held().folder();
    const auto& set = held_set.path();
    // Taken first, so that a save during the packing leaves a file that matches no note.
    const auto set_stamp = transfer::file_stamp(set);

    auto item = new_item(collab.app);
    // A draft is queued whole or not at all: a failure part-way, such as on a full disk, leaves none of its files.
    ScopeExit remove_part_made([&] { remove_files(folder, item); });
    const auto packed = at(folder, item.packed);
    auto pack = TRY(collab.engine.pack(set, folder, packed, base_manifest_if_there(folder)));
    item.fp = TRY(collab.engine.fingerprint(packed)).set_fp;
    if (set_stamp) note_pack(folder, set, *set_stamp, item.fp);
    if (item.fp == parent_fp) return std::nullopt;

    TRY(write_manifest(collab, folder, at(folder, item.manifest), std::move(pack.manifest), set_stamp));
    const auto changes = TRY(collab.engine.diff(base_set_file(folder), packed));
    TRY(write_json(at(folder, item.diff), changes.answer));
    item.summary = changes.summary;
    item.created_at = iso(collab.app.clock.wall_time());
    remove_part_made.dismiss();
    return item;
}

Result<bool> make_draft_locked(Collab& collab, const HeldState& state, Progress progress) {
    const auto queue = TRY(load_queue_to_change(state.held().folder()));
    const auto newest_fp = queue.items.empty() ? state->last_draft_fp : queue.items.back().fp;
    return queue_unless_held_by(collab, state, newest_fp, progress);
}

Result<bool> remake_draft_locked(Collab& collab, const HeldState& state) {
    return queue_unless_held_by(collab, state, std::nullopt, Progress::Shown);
}

}  // namespace vendarilo::collab::drafts
