/*
 * Keeps what a merge is about to replace, so that it can be put back. Taking a snapshot copies the
 * files under one new stamp, but the record that names them is written only by `save`, and
 * `latest` finds a snapshot by its record alone. Undoing restores the history from that record,
 * and renaming the record afterwards lets the next undo reach the snapshot before it.
 */
#include "collab/flows/before_merge.hpp"

#include <algorithm>

#include "base/files.hpp"
#include "base/json_file.hpp"
#include "collab/carried/carried.hpp"
#include "collab/drafts/queue.hpp"
#include "collab/kept/kept.hpp"
#include "collab/store/folder.hpp"
#include "collab/store/stamps.hpp"

namespace vendarilo::collab::flows {
namespace {

constexpr std::string_view manifest_ending = ".base-manifest.json";

bool is_live_record(const Path& path) {
    // The manifest copies end in ".json" too: for a stamp S, "S.json" is a record and
    // "S.base-manifest.json" is not.
    const auto& name = path.native();
    return name.ends_with(".json") && !name.ends_with(manifest_ending) && !name.ends_with(undone_ending);
}

/// Only a file that is certainly not there counts as absent.
bool is_absent(const Path& path) {
    // Any other failure to look counts as present, so the copy is attempted and can report the
    // trouble, instead of the carried data being taken for none.
    const auto info = link_info(path);
    return !info && info.error().missing();
}

Result<> withdraw_merge_drafts(const HeldProject& held, const std::string& merge_id) {
    const auto& folder = held.folder();
    const auto before = TRY(drafts::load_queue_to_change(folder));
    auto queue = before;
    std::erase_if(queue.items, [&](const drafts::Item& item) { return item.merge_id == merge_id; });
    // The earlier set will descend from the drafts that stay, and must not inherit a newer version through them.
    for (auto& item : queue.items) item.parent_id = item.second_parent_id = std::nullopt;
    if (queue == before) return {};

    // If the undoing stops half way, the state must not name a draft that nobody will upload.
    auto state = *TRY(held.state());
    state.forget_last_draft();
    TRY(held.save_state(state));
    return drafts::save_queue(held, queue);
}

}  // namespace

MergeSnapshot::MergeSnapshot(const HeldProject& held, Path record_file, BeforeMerge record)
    : held_(held), record_file_(std::move(record_file)), record_(std::move(record)) {}

Result<MergeSnapshot> MergeSnapshot::take(App& app, const HeldState& state, const std::string& merge_id) {
    const auto& held = state.held();
    const auto& folder = held.folder();
    const auto copy = state.copy();
    const auto stamp = new_stamp(app);
    const auto named = [&](std::string_view ending) {
        // Relative to the project folder, so the record still fits when that folder is moved.
        return fmt::format("{}/before-merge/{}{}", meta_name, stamp, ending);
    };
    const BeforeMerge record{.state = copy.state,
                             .merge_id = merge_id,
                             .set = named(".als"),
                             .base = named(".base.als"),
                             .base_manifest = named(manifest_ending)};
    // The record's name has to be the stamp with one ending: `stamp` takes its stem, and
    // `carried_copy` swaps the ending, from "S.json" to "S.carried".
    MergeSnapshot snapshot(held, at(folder, named(".json")), record);

    TRY(copy_atomic(copy.set(), at(folder, record.set)));
    TRY(copy_atomic(base_set_file(folder), at(folder, record.base)));
    TRY(copy_atomic(base_manifest_file(folder), at(folder, record.base_manifest)));
    if (!is_absent(carried::file(folder))) TRY(copy_atomic(carried::file(folder), snapshot.carried_copy()));
    kept::note(folder, stamp, "merge", copy.state.set_name);
    return snapshot;
}

Result<MergeSnapshot> MergeSnapshot::latest(const HeldProject& held) {
    // A folder that cannot be listed counts as empty and ends in the message below.
    const auto entries = folder_items(before_merge_dir(held.folder())).value_or(std::vector<Path>());
    // Searched from the back, which relies on the items being in order of their stamps.
    const auto newest = std::find_if(entries.rbegin(), entries.rend(), is_live_record);
    if (newest == entries.rend()) return fail("There is no earlier set to go back to.");
    return MergeSnapshot(held, *newest, TRY(read_json<BeforeMerge>(*newest)));
}

Result<> MergeSnapshot::save(std::optional<std::string> new_set) {
    record_.new_set = std::move(new_set);
    return write_json(record_file_, record_);
}

Result<> MergeSnapshot::restore_base() const {
    TRY(copy_atomic(at(folder(), record_.base), base_set_file(folder())));
    return copy_atomic(at(folder(), record_.base_manifest), base_manifest_file(folder()));
}

Result<> MergeSnapshot::restore_history() const {
    TRY(withdraw_merge_drafts(held_, record_.merge_id));
    TRY(restore_base());
    // Has to follow the withdrawal, which saves a state without its last draft; the state from
    // before the merge now replaces that one.
    TRY(held_.save_state(record_.state));
    return restore_carried();
}

Result<> MergeSnapshot::restore_carried() const {
    // No copy means that there was no list before the merge, so a list made since then has to go.
    if (!is_absent(carried_copy())) return copy_atomic(carried_copy(), carried::file(folder()));
    carried::clear(folder());
    return {};
}

void MergeSnapshot::mark_undone() const {
    std::ignore = move_lasting(record_file_, with_ending(record_file_, undone_ending), record_file_.parent_path());
}

std::string MergeSnapshot::record_in_project() const {
    return fmt::format("{}/before-merge/{}", meta_name, record_file_.filename().native());
}

Path MergeSnapshot::carried_copy() const { return Path(record_file_).replace_extension(".carried"); }

}  // namespace vendarilo::collab::flows
