/*
 * Turns a set that the user chose into a shared project. After checking the input, it goes on with
 * a folder that an earlier try left half made, or claims a new one. The set is packed into that
 * folder, published as a version, settled on disk as a working copy and opened. Until the version
 * is posted, a failure also deletes the project on the service. A note in the folder records how
 * far a try came, and a try that had already registered its copy only needs finishing.
 */
#include "collab/flows/create.hpp"

#include "base/files.hpp"
#include "base/json_file.hpp"
#include "base/scope_exit.hpp"
#include "collab/drafts/new_version.hpp"
#include "collab/flows/half_made.hpp"
#include "collab/flows/new_folder.hpp"
#include "collab/flows/open.hpp"
#include "collab/flows/requests.hpp"
#include "collab/store/folder.hpp"
#include "collab/store/registry.hpp"

namespace vendarilo::collab::flows {
namespace {

constexpr std::size_t longest_project_name = 120;

Result<> check_set(const Path& set) {
    // The ending is compared in lower case, so "Song.ALS" passes too.
    if (ascii_lower(set.extension().native()) != ".als" || !set.is_absolute() || !is_file(set)) {
        return fail("Choose an Ableton Live set (.als) on this computer.");
    }
    return {};
}

Result<std::string> project_name(std::string_view typed) {
    const auto name = trim(typed);
    // Counts code points and not bytes: 120 times "é" is 240 bytes in UTF-8 and still fits. A name
    // of nothing but spaces is empty after the trim.
    if (name.empty() || code_points(name).size() > longest_project_name) {
        return fail("Give the project a name of up to 120 characters.");
    }
    return std::string(name);
}

/// Why no project was made: a sentence for the user, or the files that the set lacks while the user has not accepted
/// that. The new folder has gone by then.
struct CreateError {
    struct Message {
        std::string sentence;
    };
    struct Missing {
        std::vector<engine::Missing> files;
    };

    // So that a step's sentence passes on as it stands.
    CreateError(std::string sentence) : reason(Message{std::move(sentence)}) {}
    explicit CreateError(Missing missing) : reason(std::move(missing)) {}

    std::variant<Message, Missing> reason;
};

/// Creates the project on the service with the packed set as its first version, and gives the state of its copy.
/// A project that an earlier try made is used again.
Result<State> publish(const Api& api, const std::string& name, const Path& folder, const engine::Manifest& manifest,
                      std::optional<std::string> made) {
    const auto& set_name = manifest.set.path;
    const auto id = made ? *made : TRY(api.post<api::Created>("/api/collab/projects", Json{{"name", name}})).id;

    // Armed as soon as there is an id, so that a failed note, upload or post does not leave an
    // empty project behind. A failed deletion is ignored, and the caller gets the failure that led
    // to it.
    ScopeExit delete_empty_project([&] { std::ignore = api.delete_at(api::project_path(id)); });
    // The guard above cannot run when the whole process ends. The id in this note then lets the
    // next try use the same project instead of making a second one.
    TRY(note_half_made(folder, {id, name}));
    // The earlier try may have posted its version before it ended; this one goes on top.
    const auto earlier = made ? TRY(status(api, id)).head : std::nullopt;
    TRY(drafts::uploads_and_send(api, id, folder, folder / set_name, manifest));
    const auto first = TRY(drafts::post_version(api, id,
                                                {.kind = "main",
                                                 .parent_id = earlier ? std::optional(earlier->id) : std::nullopt,
                                                 .set_name = set_name,
                                                 .manifest = manifest,
                                                 .note = "First version"}));
    // The project has a version from here on and must outlive a later failure.
    delete_empty_project.dismiss();

    return State{.project_id = id,
                 .project_name = name,
                 .role = "owner",
                 .set_name = set_name,
                 .base_version_id = first.id,
                 .base_number = first.number.value_or(1)};
}

// The order matters. The half-made note goes last, so a stop at an earlier step leaves a folder
// that can be resumed. Registering comes after the state and the base manifest, because
// `finish_created` reads both for a registered copy.
Result<> settle_copy(App& app, const LocalCopy& copy, const engine::Manifest& manifest) {
    TRY(copy_atomic(copy.set(), base_set_file(copy.folder)));
    TRY(write_json(base_manifest_file(copy.folder), manifest));
    TRY(save_state(copy.folder, copy.state));
    TRY(register_project(app, {copy.state.project_id, copy.folder}));
    return forget_half_made(copy.folder);
}

NewProject created(const LocalCopy& copy, const std::vector<engine::Missing>& missing) {
    const auto message = fmt::format("Your project now lives in Music › Vendarilo › Projects › {}. Work in this copy.",
                                     path_text(copy.folder.filename()));
    return NewProject{.folder = path_text(copy.folder),
                      .message = message,
                      .missing = {missing},
                      .project_id = copy.state.project_id};
}

Result<NewProject, CreateError> create_in(Collab& collab, const Api& api, const Path& set, const std::string& name,
                                          NewFolder claimed, std::optional<std::string> made, bool confirm) {
    const auto& folder = claimed.path();
    const auto set_name = safe_name(name, ".als");
    // `publish` takes the file name of the packed set from the manifest, so the manifest has to
    // carry the name used in the new folder.
    const auto manifest = drafts::named(TRY(collab.engine.pack(set, folder, folder / set_name)).manifest, set_name);
    const auto& missing = manifest.missing;
    // Asked before `publish`, so that no new project is made for a set that the user may turn
    // down. A call with `confirm` starts over and packs the set again.
    if (!missing.empty() && !confirm) return fail(CreateError(CreateError::Missing{missing}));

    const LocalCopy copy{folder, TRY(publish(api, name, folder, manifest, std::move(made)))};
    TRY(settle_copy(collab.app, copy, manifest));
    TRY(open_written_set(collab, copy.state.project_id, copy.set()));
    claimed.keep();
    return created(copy, missing);
}

/// An earlier try that ended before it could answer had made and registered the copy.
Result<CreateAnswer> finish_created(Collab& collab, const Path& folder) {
    const LocalCopy copy{folder, TRY(load_state(folder))};
    // The state does not list the missing files, but the base manifest does, so this answer can
    // name them as the first try would have.
    const auto manifest = read_json<engine::Manifest>(base_manifest_file(folder));
    if (!manifest) return fail(manifest.error().message);
    TRY(forget_half_made(folder));
    TRY(open_written_set(collab, copy.state.project_id, copy.set()));
    return created(copy, manifest->missing);
}

Result<CreateAnswer> answer(Result<NewProject, CreateError> created) {
    if (created) return std::move(*created);
    // Missing files become a successful answer, which lets the page ask the user; only a sentence
    // stays a failure.
    if (auto* const missing = std::get_if<CreateError::Missing>(&created.error().reason)) {
        return SetLacksFiles{.missing = {std::move(missing->files)}};
    }
    return fail(std::get<CreateError::Message>(std::move(created.error().reason)).sentence);
}

}  // namespace

Result<CreateAnswer> create(Collab& collab, const Path& set, std::string_view name, bool confirm) {
    TRY(check_set(set));
    const auto trimmed = TRY(project_name(name));
    const auto api = TRY(Api::from_sign_in(collab.app));
    const auto root = projects_root(collab.app);
    if (auto resumed = resume_half_made(collab.app, root, trimmed)) {
        // This copy is already complete, so neither the chosen set nor `confirm` plays a part.
        if (resumed->registered) return finish_created(collab, resumed->folder.path());
        return answer(create_in(collab, api, set, trimmed, std::move(resumed->folder),
                                std::move(resumed->made.project_id), confirm));
    }
    // Holds only the name at first; `publish` writes the note again with the project's id. A try
    // that ends between the two is resumed without an id and makes its project then.
    const auto mark = [&](const Path& folder) { return note_half_made(folder, {.name = trimmed}); };
    return answer(
        create_in(collab, api, set, trimmed, TRY(NewFolder::claim(root, trimmed, mark)), std::nullopt, confirm));
}

}  // namespace vendarilo::collab::flows
