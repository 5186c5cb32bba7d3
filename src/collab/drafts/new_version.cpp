/*
 * Builds the body of a version post, and lists and uploads the blobs that go with it. The upload
 * list and the body come from the same manifest: its digests and sizes name the blobs to upload
 * and describe them to the service. The project's name for the set is put into a copy of the
 * manifest as the body is built, so `uploads_for` takes the packed file's location separately.
 */
#include "collab/drafts/new_version.hpp"

#include "base/files.hpp"
#include "collab/events/page_events.hpp"
#include "collab/store/folder.hpp"

namespace vendarilo::collab::drafts {

Json NewVersion::to_json() const {
    Json body{{"kind", kind},
              {"manifest", as_json(named(manifest, set_name))},
              {"parentId", as_json(parent_id)},
              {"set", {{"name", set_name}, {"sha256", manifest.set.sha256}, {"size", manifest.set.size}}}};
    // Without a first parent this key is left out, even when a second parent is set.
    if (parent_id) body["secondParentId"] = as_json(second_parent_id);
    if (review_id) body["reviewId"] = *review_id;
    if (note) body["note"] = truncate(*note, longest_note);
    if (changes) {
        body["summary"] = truncate(changes->summary, longest_summary);
        body["changes"] = changes->answer;
    }
    return body;
}

std::vector<transfer::Upload> uploads_for(const Path& folder, const Path& packed, const engine::Manifest& manifest) {
    std::vector<transfer::Upload> uploads{{packed, manifest.set.sha256, manifest.set.size}};
    for (const auto& file : manifest.files) {
        const auto path = manifest_path(folder, file.path);
        // A file that does not resolve to one in the folder is passed over without an error,
        // though the posted manifest still lists it.
        if (path && is_file(*path)) uploads.push_back({*path, file.sha256, file.size});
    }
    return uploads;
}

ApiResult<> uploads_and_send(const Api& api, const std::string& project_id, const Path& folder, const Path& packed,
                             const engine::Manifest& manifest) {
    const auto show = [&](std::uint64_t done, std::uint64_t total) {
        events::emit_progress(api.app(), project_id, "upload", done, total);
    };
    return transfer::upload_missing(api, project_id, uploads_for(folder, packed, manifest), show);
}

ApiResult<api::Created> post_version(const Api& api, const std::string& project_id, const NewVersion& version) {
    return api.post<api::Created>(api::project_path(project_id, "/versions"), version.to_json());
}

engine::Manifest named(engine::Manifest manifest, std::string name) {
    manifest.set.path = std::move(name);
    return manifest;
}

std::string truncate(std::string_view text, std::size_t count) {
    if (first_characters(text, count).size() == text.size()) return std::string(text);
    // The sign takes one character's place: with a `count` of 500, a text of 501 characters keeps
    // 499. `count` must be at least 1, as the subtraction is unsigned.
    return fmt::format("{}…", first_characters(text, count - 1));
}

}  // namespace vendarilo::collab::drafts
