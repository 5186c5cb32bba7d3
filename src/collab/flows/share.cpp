#include "collab/flows/share.hpp"

#include "base/files.hpp"
#include "base/json_file.hpp"
#include "base/log.hpp"
#include "collab/carried/carried.hpp"
#include "collab/drafts/awaiting_load.hpp"
#include "collab/drafts/new_version.hpp"
#include "collab/drafts/uploading.hpp"
#include "collab/events/page_events.hpp"
#include "collab/flows/local.hpp"
#include "collab/flows/losses.hpp"
#include "collab/flows/merge_folder.hpp"
#include "collab/flows/requests.hpp"
#include "collab/store/folder.hpp"

namespace vendarilo::collab::flows {
namespace {

/// The last draft that became a kept version, so that it is not kept twice beside the same head.
struct Kept {
    std::string fp;
    std::string head;
    std::optional<std::int64_t> number;

    static auto json_fields() {
        return fields(field("fp", &Kept::fp), field("head", &Kept::head), field("number", &Kept::number));
    }
};

/// One draft on its way to becoming a version, while the project's lock is held.
struct Share {
    Collab& collab;
    const Api& api;
    const LocalCopy& copy;
    const api::Head& head;
    const Took& took;

    /// The set to post. Nothing when the user is to be told that it could not be compared with the head.
    Result<std::optional<OwnerData>> choose_set(ShareMode::Kind mode) const;

    /// Whether the set already holds all that the head brings over the copy's base, as the set of live work holds
    /// the versions that its people made meanwhile. A part that both changed counts as held: the people at work
    /// together carried it on from the head.
    Result<bool> holds_head(const OwnerData& shared) const;

    Result<ShareAnswer> post_as_main(const OwnerData& shared, std::string_view note) const;
    Result<ShareAnswer> post_as_kept(const OwnerData& shared) const;

    /// Nothing when the service has a newer head by now.
    Result<std::optional<api::Created>> post(const OwnerData& shared, const std::string& kind,
                                             const std::string& note) const;
    Result<> make_base(const OwnerData& shared, const api::Created& version) const;
};

Result<std::optional<OwnerData>> Share::choose_set(ShareMode::Kind mode) const {
    if (mode == ShareMode::Plain) return plain_draft(took);

    auto compared = compare_with_head(collab, api, copy, head, took);
    if (compared) return std::move(*compared);
    if (mode != ShareMode::Ask && mode != ShareMode::Sure) return fail(compared.error());

    log_line("[collab] could not compare the set with version {}: {}", head.number, compared.error());
    if (mode == ShareMode::Ask) return std::nullopt;
    return plain_draft(took);
}

Result<bool> Share::holds_head(const OwnerData& shared) const {
    const auto head_set = TRY(version_set(api, copy.state.project_id, copy.folder, head.id));
    const auto out = merges_dir(copy.folder) / "head-check.als";
    const auto answer = collab.engine.merge({base_set_file(copy.folder), shared.set, head_set}, out, "", {});
    std::ignore = remove_item(out);
    const auto outcome = TRY(answer);
    if (outcome.as<engine::Merge::NeedsChoice>()) return true;
    const auto* const merged = outcome.as<engine::Merge::Merged>();
    return merged && merged->lines.empty();
}

Result<ShareAnswer> Share::post_as_main(const OwnerData& shared, std::string_view note) const {
    const auto version = TRY(post(shared, "main", std::string(trim(note))));
    if (!version) return Behind{};

    TRY(make_base(shared, *version));
    return Shared{.from_owner = {shared.carried}, .number = version->number, .version_id = version->id};
}

Result<ShareAnswer> Share::post_as_kept(const OwnerData& shared) const {
    const auto answer = [&](std::optional<std::int64_t> number) {
        return KeptBeside{.lost = {shared.lost}, .number = number};
    };
    const auto record = meta_dir(copy.folder) / "kept.json";
    const auto fp = copy.state.last_draft_fp.value_or("");
    if (const auto last = read_json<Kept>(record); last && last->fp == fp && last->head == head.id) {
        return answer(last->number);
    }

    const auto version = TRY(post(shared, "kept", kept_note(head.number, shared.lost)));
    if (!version) return Behind{};
    std::ignore = write_json(record, Kept{fp, head.id, version->number});
    return answer(version->number);
}

Result<std::optional<api::Created>> Share::post(const OwnerData& shared, const std::string& kind,
                                                const std::string& note) const {
    const auto& project_id = copy.state.project_id;
    auto changes = TRY(collab.engine.diff(base_set_file(copy.folder), shared.set));
    events::emit_progress(collab.app, project_id, "saving");

    // The draft and its files are on the service already; a set with carried data is new to it.
    if (!shared.carried.empty()) {
        const auto& entry = shared.manifest.set;
        TRY(transfer::upload_missing(api, project_id, {{shared.set, entry.sha256, entry.size}}));
    }

    const auto version = drafts::post_version(api, project_id,
                                              {.kind = kind,
                                               .parent_id = head.id,
                                               .second_parent_id = took.draft,
                                               .set_name = copy.state.project_set_name(),
                                               .manifest = shared.manifest,
                                               .note = note,
                                               .changes = std::move(changes)});
    if (version) return *version;
    if (version.error().code == "behind") return std::nullopt;
    if (version.error().code == "files_removed") {
        return fail("Only the Owner can remove files from the project. Put these back, or ask the Owner: {}",
                    join(version.error().paths(), ", "));
    }
    return fail(version.error());
}

Result<> Share::make_base(const OwnerData& shared, const api::Created& version) const {
    // The order matters. Under the new base, a local set whose lack of the carried data is not on record looks as if
    // its user had removed that data, and the next share would drop it. And the state goes last, so that a failure
    // leaves the copy merely behind, which getting changes mends.
    TRY(carried::add(copy.folder, shared.stale));
    TRY(copy_atomic(shared.set, base_set_file(copy.folder)));
    TRY(write_json(base_manifest_file(copy.folder), shared.manifest));

    auto state = copy.state;
    state.base_version_id = version.id;
    state.base_number = version.number.value_or(state.base_number + 1);
    return save_state(copy.folder, state);
}

/// The shares that live work makes by itself, which may go ahead although the head has moved on from the base.
bool is_automatic(const ShareMode& mode) { return mode.kind == ShareMode::Check || mode.kind == ShareMode::LiveEnd; }

/// Whether the head was made outside the live session, whose people have therefore not heard it.
bool is_unseen(const api::Status& project, const ShareMode& mode) {
    const auto created_at = project.head ? project.head->created_at : std::nullopt;
    return mode.kind == ShareMode::LiveEnd && !saw_version(created_at, mode.since, mode.until);
}

}  // namespace

Result<ShareAnswer> share_on(Collab& collab, const std::string& project_id, std::string_view note, bool live,
                             const ShareMode& mode) {
    const auto folder = TRY(writable(collab, project_id)).folder;
    const auto api = TRY(Api::from_sign_in(collab.app));
    const auto held = TRY(collab.project_lock(project_id, folder));

    TRY(drafts::catch_up_locked(collab, held, api));
    const bool undecided = TRY(drafts::settle_unloaded_set_locked(collab, held)) == drafts::WrittenSet::Undecided;
    const auto copy = TRY(held.state()).copy();
    const auto project = TRY(status(api, project_id));
    const auto head = TRY(head_of(project));
    // Which base the set builds on is not known, so what it would drop from main is not known either.
    if (undecided && mode.kind != ShareMode::Sure) return Losing{.number = head.number};
    const bool head_moved = head.id != copy.state.base_version_id;
    if (head_moved && !live) return Behind{};

    const auto took = TRY(draft_to_share(collab, folder, copy.state));
    if (!took) return NothingToShare{};

    const Share share{collab, api, copy, head, *took};
    const auto shared = TRY(share.choose_set(mode.kind));
    if (!shared) return Losing{.number = head.number};
    if (shared->same) return NothingToShare{};

    const bool loses = !shared->lost.empty() && mode.kind != ShareMode::Sure;
    if (loses && mode.kind == ShareMode::Ask) return Losing{.losing = {{shared->lost}}, .number = head.number};
    if (loses || (head_moved && is_unseen(project, mode))) return share.post_as_kept(*shared);
    // What a share by hand would answer: the set stays a draft until the user has got the head's changes.
    if (head_moved && is_automatic(mode) && !TRY(share.holds_head(*shared))) {
        events::emit_error(collab.app, project_id, "not_shared",
                           fmt::format("Your live work was kept as a draft: version {} in main has work that {} "
                                       "lacks. Get changes, then share.",
                                       head.number, path_text(copy.set().stem())));
        return Behind{};
    }
    return share.post_as_main(*shared, note);
}

Result<std::optional<Took>> draft_to_share(Collab& collab, const Path& folder, const State& state) {
    if (!state.last_draft_id || !state.last_draft_packed || !state.last_draft_manifest) return std::nullopt;

    auto manifest = TRY(read_json<engine::Manifest>(at(folder, *state.last_draft_manifest)));
    if (state.last_draft_fp == TRY(collab.engine.fingerprint(base_set_file(folder))).set_fp) return std::nullopt;
    return Took{*state.last_draft_id, at(folder, *state.last_draft_packed), std::move(manifest)};
}

}  // namespace vendarilo::collab::flows
