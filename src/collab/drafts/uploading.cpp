#include "collab/drafts/uploading.hpp"

#include "base/json_file.hpp"
#include "collab/drafts/awaiting_load.hpp"
#include "collab/drafts/lost_files.hpp"
#include "collab/drafts/making.hpp"
#include "collab/drafts/new_version.hpp"
#include "collab/store/folder.hpp"

namespace vendarilo::collab::drafts {
namespace {

using Kind = FlushError::Kind;

template <class T = void>
using FlushResult = Result<T, FlushError>;

/// Trouble with our own files says nothing against the draft.
template <class T>
FlushResult<T> local(Result<T> result) {
    if (!result) return fail(FlushError{Kind::Temporary, std::move(result.error())});
    if constexpr (std::is_void_v<T>) {
        return {};
    } else {
        return *std::move(result);
    }
}

/// Whether the service has judged the draft itself. An expired sign-in, a time-out or a busy server have not.
bool is_refusal(const ApiError& error) {
    const bool client_error = error.status >= 400 && error.status < 500;
    const bool passing = error.status == 401 || error.status == 408 || error.status == 429;
    return client_error && !passing && error.code != "missing_files";
}

/// Whether a file that is gone or has changed could lie behind the failure.
bool may_concern_files(const ApiError& error) {
    return error.code == "missing_files" || error.code == "upload_failed" || is_refusal(error);
}

FlushError judge(const ApiError& error) {
    if (!is_refusal(error)) return {Kind::Temporary, error.message};
    if (error.code != "version_mismatch") return {Kind::Refused, error.message};
    return {Kind::Refused, "This set was saved by a different Live version than the project uses."};
}

FlushResult<engine::Manifest> read_manifest(const Path& folder, const Item& item) {
    auto manifest = read_json<engine::Manifest>(at(folder, item.manifest));
    if (manifest) return *std::move(manifest);
    const bool for_now = manifest.error().kind == ReadError::Kind::Unreadable;
    return fail(FlushError{for_now ? Kind::Temporary : Kind::Lost, manifest.error().message});
}

NewVersion draft_version(const Path& folder, const State& state, const Item& item, engine::Manifest manifest) {
    return {.kind = "draft",
            .parent_id = item.parent_id.value_or(state.last_draft_id.value_or(state.base_version_id)),
            .second_parent_id = item.second_parent_id,
            .set_name = state.project_set_name(),
            .manifest = std::move(manifest),
            .changes = engine::Diff{item.summary, read_json_or_default<Json>(at(folder, item.diff))}};
}

ApiResult<api::Created> upload_and_post(const Api& api, const std::string& project_id, const Path& folder,
                                        const Path& packed, const NewVersion& version) {
    TRY(uploads_and_send(api, project_id, folder, packed, version.manifest));
    return post_version(api, project_id, version);
}

/// Gives the draft's version id.
FlushResult<std::string> send(const Api& api, const Path& folder, const State& state, const Item& item) {
    const auto packed = at(folder, item.packed);
    const auto version = draft_version(folder, state, item, TRY(read_manifest(folder, item)));
    const auto created = upload_and_post(api, state.project_id, folder, packed, version);
    if (created) return created->id;

    const auto& error = created.error();
    if (may_concern_files(error) && needs_lost_file(api, state.project_id, folder, packed, version.manifest)) {
        return fail(FlushError{Kind::Lost, error.message});
    }
    return fail(judge(error));
}

/// The state is saved first: if the queue's write then fails, the draft is posted twice, which loses nothing.
Result<> record_posted(const HeldState& posted_from, Queue queue, const std::string& id) {
    const auto& held = posted_from.held();
    const auto& item = queue.items.front();
    auto state = *posted_from;
    state.last_draft_id = id;
    state.last_draft_fp = item.fp;
    state.last_draft_packed = item.packed;
    state.last_draft_manifest = item.manifest;
    TRY(held.save_state(state));

    queue.items.erase(queue.items.begin());
    queue.stopped.reset();
    return save_queue(held, queue);
}

/// The next draft holds the work of the first too, so it takes the first one's place in the history. With a merge's
/// parents goes the merge's id: left in the queue after an undo, it would make the merged work read as deleted.
Queue without_first_draft(Queue queue) {
    const auto dropped = queue.items.front();
    queue.items.erase(queue.items.begin());
    if (queue.items.empty()) return queue;

    if (auto& heir = queue.items.front(); !heir.parent_id) {
        heir.parent_id = dropped.parent_id;
        heir.second_parent_id = dropped.second_parent_id;
        heir.merge_id = dropped.merge_id;
    }
    return queue;
}

Result<> record_refused(const HeldState& refused_from, const Queue& queue, const std::string& why) {
    const auto& held = refused_from.held();
    // A draft with parents of its own was to tie the history to a new base. With no heir to do that, the next draft
    // descends from the base itself; from the last one posted, the base's work would count as this user's changes.
    if (queue.items.size() == 1 && queue.items.front().parent_id) {
        auto state = *refused_from;
        state.forget_last_draft();
        TRY(held.save_state(state));
    }
    auto rest = without_first_draft(queue);
    rest.stopped = why;
    return save_queue(held, rest);
}

/// On success the queue on disk is one draft shorter.
FlushResult<> upload_next(const HeldProject& held, const Api& api, const Queue& queue) {
    const auto state = TRY(local(held.state()));
    const auto posted = send(api, held.folder(), *state, queue.items.front());
    if (posted) return local(record_posted(state, queue, *posted));

    const auto& error = posted.error();
    if (error.kind == Kind::Lost && queue.items.size() > 1) return local(save_queue(held, without_first_draft(queue)));
    if (error.kind == Kind::Refused) std::ignore = record_refused(state, queue, error.message);
    return fail(error);
}

}  // namespace

FlushResult<> flush_locked(const HeldProject& held, const Api& api) {
    while (true) {
        const auto queue = TRY(local(load_queue_to_change(held.folder())));
        if (queue.items.empty() && queue.stopped) return fail(FlushError{Kind::Refused, *queue.stopped});
        if (queue.items.empty()) return {};
        TRY(upload_next(held, api, queue));
    }
}

Result<> catch_up_locked(Collab& collab, const HeldProject& held, const Api& api) {
    const auto written = TRY(settle_unloaded_set_locked(collab, held));
    const auto flushed = flush_locked(held, api);
    if (!flushed && flushed.error().kind != Kind::Lost) return fail(flushed.error());
    // Neither base can claim the set as it is.
    if (written == WrittenSet::Undecided) return {};

    const auto state = TRY(held.state());
    const bool queued =
        TRY(flushed ? make_draft_locked(collab, state, Progress::Shown) : remake_draft_locked(collab, state));
    TRY(queued ? flush_locked(held, api) : flushed);
    return {};
}

}  // namespace vendarilo::collab::drafts
