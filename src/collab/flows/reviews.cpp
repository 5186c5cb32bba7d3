/*
 * Carries a review from sending a draft to accepting or closing it. Opening one fetches the base,
 * head and draft into a merge folder named by the review's id, writes the plan there, and merges
 * the draft onto the head into the preview set. Accepting packs that preview and posts it with the
 * head and the draft as its parents. The steps share no memory: the plan and the preview's mark on
 * disk tell a later call what was prepared and whether it was heard. The project's lock is held
 * while they change.
 */
#include "collab/flows/reviews.hpp"

#include <algorithm>

#include "base/json_file.hpp"
#include "base/scope_exit.hpp"
#include "collab/drafts/new_version.hpp"
#include "collab/drafts/uploading.hpp"
#include "collab/flows/fetch.hpp"
#include "collab/flows/local.hpp"
#include "collab/flows/open.hpp"
#include "collab/flows/preview.hpp"
#include "collab/flows/requests.hpp"
#include "collab/flows/reviewed_files.hpp"
#include "collab/flows/share.hpp"
#include "collab/store/ids.hpp"

namespace vendarilo::collab::flows {
namespace {

constexpr std::string_view listen_first = "Listen to the changes first.";

Result<api::Review> find_open_review(const Api& api, const std::string& project_id, const std::string& review_id) {
    const auto reviews = TRY(api.get<api::Reviews>(api::project_path(project_id, "/reviews?status=open"))).reviews;
    // The list holds open reviews only, so one closed or accepted elsewhere is simply not found.
    const auto found = std::ranges::find(reviews, review_id, &api::Review::id);
    if (found == reviews.end()) return fail("This review is no longer open.");
    return *found;
}

Result<MergeFolder> start_afresh(const HeldProject& held, const std::string& review_id) {
    // The mark goes first, through a call that reports failure. If it outlived the old folder, the
    // earlier preview would still pass as current.
    TRY(Preview::forget_mark(held, review_id));
    const MergeFolder merge{held, review_id};
    merge.remove();
    TRY(merge.create());
    return merge;
}

/// Fills the merge folder, or leaves none.
Result<Plan> prepare(const Api& api, const LocalCopy& copy, const api::Review& review, const api::Head& head,
                     const MergeFolder& merge) {
    const auto& project_id = copy.state.project_id;
    // Each early return below removes the half-filled folder, so no later call finds a part of a
    // merge.
    ScopeExit abandon([&] { merge.remove(); });

    const auto draft_links = TRY(download_links(api, project_id, review.draft.id));
    const auto head_links = TRY(download_links(api, project_id, head.id));
    TRY(fetch_files(api.app(), project_id, copy.folder, head_links.files));
    TRY(fetch_files(api.app(), project_id, copy.folder, draft_links.files));
    TRY(fetch_set(api.app(), draft_links, merge.draft_set()));
    TRY(fetch_head(api, project_id, head.id, head_links, merge));
    // The base is found from the draft and the head alone. The version that the reviewer's own
    // copy stands on plays no part.
    const auto base_id = TRY(merge_base(api, project_id, review.draft.id, head.id));
    const auto base_links = TRY(fetch_version_set(api, project_id, base_id, merge.base_set()));
    TRY(note_absent_files(merge, base_links, head_links, draft_links));

    Plan plan{.kind = std::string(Plan::for_review),
              .base_id = base_id,
              .head_id = head.id,
              .head_number = head.number,
              .their_name = review.author.name,
              .review_id = review.id,
              .draft_id = review.draft.id,
              .preview = preview_name(copy.state, review.author.name),
              .review_note = review.note};
    // Written last, because `resolve` and `post_preview` take a readable plan as the sign that the
    // folder is complete. Only then is the clean-up called off.
    TRY(write_json(merge.plan_file(), plan));
    abandon.dismiss();
    return plan;
}

/// Packs the preview and uploads what it needs.
Result<drafts::NewVersion> version_from(Collab& collab, const Api& api, const LocalCopy& copy, const MergeFolder& merge,
                                        const Plan& plan, const Preview& preview) {
    const auto packed = merge.accepted_set();
    // Packs the preview as it is now, with whatever the reviewer has saved in it since the merge.
    const auto pack = TRY(collab.engine.pack(preview.path(), copy.folder, packed, merge.head_manifest()));
    const auto manifest = TRY(with_absent_files(merge, pack.manifest));
    TRY(drafts::uploads_and_send(api, copy.state.project_id, copy.folder, packed, manifest));
    // Compared with the head and not the base, so the changes tell what main gains by accepting.
    const auto changes = TRY(collab.engine.diff(merge.head_set(), packed));
    return drafts::NewVersion{.kind = "main",
                              .parent_id = plan.head_id,
                              .second_parent_id = plan.draft_id,
                              .review_id = merge.id,
                              .set_name = copy.state.project_set_name(),
                              .manifest = manifest,
                              .note = plan.review_note.value_or(""),
                              .changes = changes};
}

/// Gives nothing when main has moved on. Reads `copy.state` again, under the project's lock.
Result<std::optional<api::Created>> post_preview(Collab& collab, const Api& api, LocalCopy& copy,
                                                 const std::string& review_id, std::string_view note) {
    const auto held = TRY(collab.project_lock(copy.state.project_id, copy.folder));
    copy.state = *TRY(held.state());
    const MergeFolder merge{held, review_id};
    const auto plan = read_json<Plan>(merge.plan_file());
    if (!plan) return fail(listen_first);
    const auto preview = TRY(Preview::of(held, review_id, *plan));
    // A review that stopped at conflicts has a plan but no mark, so it is turned away here and not
    // posted.
    if (!preview.is_current()) return fail(listen_first);

    auto version = TRY(version_from(collab, api, copy, merge, *plan, preview));
    // A note of nothing but blanks leaves the author's own note in place. Otherwise the reviewer's
    // note replaces it.
    if (!trim(note).empty()) version.note = trim(note);
    const auto created = drafts::post_version(api, copy.state.project_id, version);
    // The preview and the folder go only once the version exists. After a refusal both stay, so
    // accepting can be tried again.
    if (created) {
        preview.remove();
        merge.remove();
        return *created;
    }

    const auto& refusal = created.error();
    // Kept apart from the errors, since the caller answers it by opening the review again on the
    // new head.
    if (refusal.code == "behind") return std::nullopt;
    if (refusal.code != "files_removed") return fail(refusal);
    return fail("Only the Owner can remove files from the project. These files would be removed: {}",
                join(refusal.paths(), ", "));
}

}  // namespace

Result<ReviewSent> send_for_review(Collab& collab, const std::string& project_id, std::string_view note) {
    const auto folder = TRY(writable(collab, project_id)).folder;
    const auto api = TRY(Api::from_sign_in(collab.app));
    const auto held = TRY(collab.project_lock(project_id, folder));

    TRY(drafts::catch_up_locked(collab, held, api));
    // The state is read after catching up, as the draft to send is the last one on record there. A
    // draft with the same fingerprint as the base counts as no changes.
    const auto took = TRY(draft_to_share(collab, folder, *TRY(held.state())));
    if (!took) return fail("There are no changes to send.");

    // Trimmed before it is cut, so that leading blanks do not use up the note's length.
    const Json request{{"draftId", took->draft}, {"note", drafts::truncate(trim(note), drafts::longest_note)}};
    const auto review = TRY(api.post<api::Created>(api::project_path(project_id, "/reviews"), request));
    return ReviewSent{review.id};
}

Result<ReviewAnswer> review_open(Collab& collab, const std::string& project_id, const std::string& review_id) {
    TRY(check_id(review_id));
    const auto copy = TRY(writable(collab, project_id));
    const auto api = TRY(Api::from_sign_in(collab.app));
    const auto held = TRY(collab.project_lock(project_id, copy.folder));

    // The review and the head are asked for before the old merge folder is cleared, so a closed
    // review or a failed request leaves an earlier preparation as it was.
    const auto review = TRY(find_open_review(api, project_id, review_id));
    const auto head = TRY(head_of(TRY(status(api, project_id))));
    const auto merge = TRY(start_afresh(held, review_id));
    const auto plan = TRY(prepare(api, copy, review, head, merge));
    return run_review_merge(collab, merge, plan);
}

Result<ReviewAnswer> run_review_merge(Collab& collab, const MergeFolder& merge, const Plan& plan,
                                      MergeFolder::Answers answers) {
    const auto& held = merge.held;
    const auto& merge_id = merge.id;
    const auto preview = TRY(Preview::of(held, merge_id, plan));
    // The engine is about to write over the file. If the merge fails, the file stays without an
    // owner and nobody can accept it by mistake.
    const auto former_owner = TRY(preview.disown());
    // The head stands as the user's side and the draft as the other, so the conflicts are between
    // main and the author.
    const engine::Sides sides{.base = merge.base_set(), .mine = merge.head_set(), .theirs = merge.draft_set()};
    const auto answer = TRY(collab.engine.merge(sides, preview.path(), plan.their_name, merge.answers_file(answers)));

    if (const auto* const merged = answer.as<engine::Merge::Merged>()) {
        // Marked before it is opened, so that if opening fails the preview still counts as written
        // by this merge.
        TRY(preview.mark_as_written_by(merge_id));
        TRY(open_written_set(collab, held.project_id(), preview.path()));
        return Listening{.author = plan.their_name, .lines = merged->lines};
    }
    const auto* const question = answer.as<engine::Merge::NeedsChoice>();
    if (!question) return fail(merge_failed(answer));

    // Nothing was written. Without its mark, the other review would merely have to be listened to again.
    if (former_owner) std::ignore = preview.mark_as_written_by(*former_owner);
    return conflicts_answer(merge, *question);
}

Result<AcceptAnswer> review_accept(Collab& collab, const std::string& project_id, const std::string& review_id,
                                   std::string_view note) {
    TRY(check_id(review_id));
    auto copy = TRY(writable(collab, project_id));
    const auto api = TRY(Api::from_sign_in(collab.app));

    const auto created = TRY(post_preview(collab, api, copy, review_id, note));
    // `post_preview` has let go of the project's lock by now, and `review_open` takes it for
    // itself.
    if (!created) return ListenAgain{.review = TRY(review_open(collab, project_id, review_id))};
    // Opens the copy's own set, as the preview has served its purpose. The path follows the state
    // that `post_preview` read again under the lock.
    TRY(open_set(collab, project_id, copy.set()));
    return Accepted{.number = created->number, .version_id = created->id};
}

Result<> review_close(Collab& collab, const std::string& project_id, const std::string& review_id) {
    TRY(check_id(review_id));
    const auto folder = TRY(existing_copy(collab, project_id)).folder;
    const auto held = TRY(collab.project_lock(project_id, folder));

    const MergeFolder merge{held, review_id};
    // The plan holds the preview's name, so it is read before the folder goes. Without a plan
    // there is no preview to name, and only the folder is removed.
    if (const auto preview = Preview::of(held, review_id, read_json_or_default<Plan>(merge.plan_file()))) {
        preview->remove();
    }
    merge.remove();
    return {};
}

}  // namespace vendarilo::collab::flows
