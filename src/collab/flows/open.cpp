/*
 * Opens a project's set in Live, fetching it first where there is no local one. A new copy passes
 * through the readiness check, is built in a claimed folder that vanishes on failure, and is kept
 * only when complete. A version of main goes into a separate folder, where files from an earlier
 * opening can be used again. Each path ends in `open_set`, and sets that were just fetched reach
 * it through `open_written_set`.
 */
#include "collab/flows/open.hpp"

#include "base/files.hpp"
#include "base/json_file.hpp"
#include "collab/flows/fetch.hpp"
#include "collab/flows/half_made.hpp"
#include "collab/flows/local.hpp"
#include "collab/flows/new_folder.hpp"
#include "collab/flows/readiness.hpp"
#include "collab/flows/requests.hpp"
#include "collab/flows/version_folder.hpp"
#include "collab/store/folder.hpp"
#include "collab/store/registry.hpp"

namespace vendarilo::collab::flows {
namespace {

// Leaves `folder` unset; `open_new_copy` fills it in once there is a new copy.
OpenAnswer open_answer(const Readiness& readiness, bool opened) {
    return {.blockers = readiness.blockers, .opened = opened, .warnings = readiness.warnings};
}

State state_of_new_copy(const std::string& project_id, const api::Status& project, const api::Head& head,
                        const std::string& set_name) {
    State state{.project_id = project_id,
                .project_name = project.name,
                .role = project.role,
                .set_name = safe_set_name(set_name, project.name),
                .base_version_id = head.id,
                .base_number = head.number,
                .read_only = project.role == listener_role};
    // Kept only when the name had to be altered for this copy, so an absent `main_set_name` means
    // that both names are equal.
    if (state.set_name != set_name) state.main_set_name = set_name;
    return state;
}

/// Gives the folder of a complete, registered copy, or leaves nothing behind.
Result<Path> make_copy(App& app, const State& state, const api::Download& version, const Json& manifest) {
    const auto root = state.read_only ? read_only_root(app) : projects_root(app);
    // Comes before the claim, because clearing away an earlier try can free the name that the
    // claim then looks for.
    remove_half_made(app, root, state.project_name, state.project_id);
    const auto mark = [&](const Path& folder) {
        return note_half_made(
            folder,
            {.project_id = state.project_id, .name = state.project_name, .by = std::string(HalfMade::by_opening)});
    };
    // From here on `claimed` owns the folder: a step below that fails returns early, and the
    // destructor removes everything fetched so far.
    auto claimed = TRY(NewFolder::claim(root, state.project_name, mark));
    const auto& folder = claimed.path();

    TRY(fetch_files(app, state.project_id, folder, version.files));
    TRY(fetch_set(app, version, base_set_file(folder)));
    // The working set starts as a copy of the base set, so a new copy begins with no difference
    // from its base.
    TRY(copy_atomic(base_set_file(folder), at(folder, state.set_name)));
    TRY(write_json(base_manifest_file(folder), manifest));
    TRY(save_state(folder, state));
    TRY(register_project(app, {state.project_id, folder, state.read_only}));
    // The mark goes after the state and the registration are written. If the application dies
    // before that, the folder can still be recognised as half made.
    TRY(forget_half_made(folder));
    claimed.keep();
    return folder;
}

Result<OpenAnswer> open_new_copy(Collab& collab, const std::string& project_id, bool confirm) {
    const auto api = TRY(Api::from_sign_in(collab.app));
    const auto project = TRY(status(api, project_id));
    const auto head = TRY(head_of(project));
    const auto version = TRY(download_links(api, project_id, head.id));
    const auto manifest = TRY(version_manifest(api, project_id, head.id)).manifest;

    const auto readiness = check_readiness(collab, version.live, manifest);
    // Blockers stop the opening even with `confirm`; warnings stop it only without. One warning
    // and no blocker gives `opened = false` at first, and goes on when called again with
    // `confirm`. No project folder has been made by this point.
    if (!readiness.blockers.empty() || (!readiness.warnings.empty() && !confirm)) return open_answer(readiness, false);

    const auto state = state_of_new_copy(project_id, project, head, version.set.name);
    const auto folder = TRY(make_copy(collab.app, state, version, manifest));
    // If Live cannot be reached the error is returned, but the finished copy stays, since
    // `make_copy` has already kept it.
    TRY(open_written_set(collab, project_id, at(folder, state.set_name)));

    auto answer = open_answer(readiness, true);
    answer.folder = path_text(folder);
    return answer;
}

}  // namespace

Result<OpenAnswer> open(Collab& collab, const std::string& project_id, bool confirm) {
    const auto copy = local(collab, project_id);
    // A copy whose set file is gone is treated like no copy at all. One that has its set is opened
    // as it stands, without a readiness check, and `confirm` plays no part.
    if (!copy || !is_file(copy->set())) return open_new_copy(collab, project_id, confirm);

    TRY(open_set(collab, project_id, copy->set()));
    return open_answer({}, true);
}

Result<VersionOpened> open_version(Collab& collab, const std::string& project_id, const std::string& version_id) {
    const auto api = TRY(Api::from_sign_in(collab.app));
    const auto number = TRY(version_manifest(api, project_id, version_id)).number;
    // The number is also needed for the folder's name below, so a version without one stops here,
    // before anything is downloaded.
    if (!number) return fail("Only versions in main can be opened.");
    const auto name = TRY(status(api, project_id)).name;
    const auto version = TRY(download_links(api, project_id, version_id));

    const auto folder = TRY(version_folder(collab.app, project_id, name, *number));
    transfer::HashCache cache(folder / ".hashes.json");
    TRY(fetch_into(collab.app, project_id, folder, cache, version.files, {ExistingFiles::Replace}));

    const auto set = folder / safe_set_name(version.set.name, name);
    // The set is downloaded again unless the cache finds that the file has the version's hash and
    // size.
    if (!cache.matches(set, version.set.sha256, version.set.size)) TRY(fetch_set(collab.app, version, set));
    TRY(open_written_set(collab, project_id, set));
    return VersionOpened{};
}

// Unlike `open`, this makes no new copy: an error from `existing_copy` is passed on.
Result<> open_my_set(Collab& collab, const std::string& project_id) {
    return open_set(collab, project_id, TRY(existing_copy(collab, project_id)).set());
}

Result<> open_set(Collab& collab, const std::string& project_id, const Path& set) {
    // A bare file name has no parent folder to mark and goes straight to Live. If marking fails,
    // Live is not asked to open the set.
    if (set.has_parent_path()) TRY(mark_live_project(set.parent_path()));
    return live_link::open_in_live(collab.live, project_id, set);
}

Result<> open_written_set(Collab& collab, const std::string& project_id, const Path& set) {
    // Noted before the hand-over, so that the note is in place by the time Live can react to the
    // set.
    collab.live.note_own_write(set);
    return open_set(collab, project_id, set);
}

}  // namespace vendarilo::collab::flows
