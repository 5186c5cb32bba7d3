/*
 * Decides whether a posted version may join a project, and adds it if so. `post_version` builds
 * the version from the request and passes it through `acceptable`, where the first check that
 * fails supplies the response. The project changes only after every check has passed, so a refusal
 * leaves it as it was. Versions of the kind "main" must also follow the current head.
 */
#include "standins/service/new_version.hpp"

#include <algorithm>

#include "base/json_record.hpp"
#include "standins/service/routes.hpp"

namespace vendarilo::standin {
namespace {

constexpr std::size_t longest_summary = 2000;

/// Passes, or gives the refusal.
using Check = Result<void, Response>;

// The author and the time come from the call, not from the body, so a client cannot choose them.
// The id and the number stay unset until `append` gives them.
Version read_version(const ProjectCall& call, const Json& body) {
    const auto text = [](const Json& value) { return text_of(value).value_or(""); };
    return {.kind = text(member(body, "kind")),
            .parent_id = text_of(member(body, "parentId")),
            .second_parent_id = text_of(member(body, "secondParentId")),
            .review_id = text_of(member(body, "reviewId")),
            .author = call.account,
            .created_at = call.now,
            .set_name = text(member(member(body, "set"), "name")),
            .set_sha256 = text(member(member(body, "set"), "sha256")),
            .manifest = member(body, "manifest"),
            .note = text(member(body, "note")),
            .summary = text(member(body, "summary")),
            .changes = member(body, "changes")};
}

Check well_formed(const Project& project, const Version& version, const Json& set) {
    const auto& listed = member(version.manifest, "set");
    // The manifest calls the set's name "path", so it is rebuilt under the names of the request.
    // The comparison is of whole objects: an additional key in the request's set is refused too.
    const Json set_as_listed{
        {"name", member(listed, "path")}, {"sha256", member(listed, "sha256")}, {"size", member(listed, "size")}};
    if (version.kind != "main" && version.kind != "draft" && version.kind != "kept") {
        return fail(bad_request("the kind is unknown"));
    }
    // The name is tested on its own because a null name would equal a null path in the manifest.
    if (version.set_name.empty() || set != set_as_listed) return fail(bad_request("the set is not the manifest's"));
    // Lengths count code points, not bytes: "é" is one, though UTF-8 may take two bytes for it.
    if (code_points(version.note).size() > longest_note || code_points(version.summary).size() > longest_summary) {
        return fail(bad_request("the note or the summary is too long"));
    }
    for (const auto& parent : {version.parent_id, version.second_parent_id}) {
        if (parent && !project.version(*parent)) return fail(bad_request("a parent is unknown"));
    }
    return {};
}

// Compares only when both versions name a release. With a head on "12.1", a version on "12.0" is
// refused, and one that names none passes.
Check same_live_release(const Version& head, const Version& version) {
    const auto release = [](const Version& one) {
        return text_of(member(member(one.manifest, "live"), "release")).value_or("");
    };
    if (release(head).empty() || release(version).empty() || release(head) == release(version)) return {};
    return fail(refusal(409, "version_mismatch", fmt::format("This project uses Live {}.", release(head))));
}

// Without a review, the version passes if the review flow is off or the caller is the Owner. A
// version that names a review needs it to exist and be open, whoever sends it.
Check passed_review(const ProjectCall& call, const Version& version) {
    if (!version.review_id) {
        if (!call.project.review_flow || call.role == Role::Owner) return {};
        return fail(refusal(403, "review_required", "Changes to this project go through a review."));
    }
    const auto review = std::ranges::find(call.project.reviews, *version.review_id, &Review::id);
    if (review != call.project.reviews.end() && review->open) return {};
    return fail(refusal(409, "review_closed", "This review is closed."));
}

// Only paths count, so new content under an old path is fine, while a renamed file counts as
// removed. If the head has a.wav and b.wav and the version has a.wav and c.wav, the refusal lists
// b.wav.
Check keeps_files(const Version& head, const Version& version) {
    const auto path_of = [](const Json& file) { return text_of(member(file, "path")); };
    const auto& kept = elements(member(version.manifest, "files"));
    auto removed = Json::array();
    for (const auto& file : elements(member(head.manifest, "files"))) {
        if (std::ranges::find(kept, path_of(file), path_of) == kept.end()) removed.push_back(member(file, "path"));
    }
    if (removed.empty()) return {};
    return fail(refusal(403, "files_removed", "Only the Owner can remove files.", {{"paths", removed}}));
}

Check may_follow(const ProjectCall& call, const Version& head, const Version& version) {
    TRY(passed_review(call, version));
    // The parent must be the head itself. If two versions both build on version 5, the first
    // becomes the new head and the second is refused as behind; so is one without a parent.
    if (version.parent_id != head.id) return fail(refusal(409, "behind", "Main has a newer version."));
    return call.role == Role::Owner ? Check() : keeps_files(head, version);
}

Check blobs_stored(const Project& project, const Version& version) {
    // A copy, so that the set can join the files: its content has to be stored as well.
    auto entries = elements(member(version.manifest, "files"));
    entries.push_back(member(version.manifest, "set"));
    auto missing = Json::array();
    for (const auto& entry : entries) {
        const auto blob = project.blobs.find(text_of(member(entry, "sha256")).value_or(""));
        // A blob of another size than the manifest states counts as missing. Content still in
        // `uploads` does too, as only `blobs` is searched.
        if (blob == project.blobs.end() || unsigned_of(member(entry, "size")) != blob->second->size()) {
            missing.push_back(member(entry, "path"));
        }
    }
    if (missing.empty()) return {};
    return fail(refusal(409, "missing_files", "Some files have not been uploaded yet.", {{"paths", missing}}));
}

Check acceptable(const ProjectCall& call, const Version& version, const Json& set) {
    TRY(well_formed(call.project, version, set));
    // Before the first main version there is no head to compare with, so that version needs no
    // parent.
    if (const auto head = call.project.head()) {
        TRY(same_live_release(*head, version));
        if (version.kind == "main") TRY(may_follow(call, *head, version));
    }
    return blobs_stored(call.project, version);
}

}  // namespace

Response post_version(const ProjectCall& call) {
    const auto body = call.request.json();
    auto version = read_version(call, body);
    if (const auto checked = acceptable(call, version, member(body, "set")); !checked) return checked.error();

    const auto& added = call.project.append(std::move(version));
    for (auto& review : call.project.reviews) {
        // Only a main version has a number here, so a draft that names the review leaves it open.
        if (added.number && added.review_id == review.id) review.open = false;
    }
    return json_response({{"id", added.id}, {"number", as_json(added.number)}}, 201);
}

}  // namespace vendarilo::standin
