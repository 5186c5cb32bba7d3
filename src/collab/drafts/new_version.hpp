#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "collab/engine/answers.hpp"
#include "collab/transfer/upload.hpp"

// What every flow that posts a version shares: first `uploads_and_send`, then `post_version`.
namespace vendarilo::collab::drafts {

struct NewVersion {
    /// "main", "kept" or "draft".
    std::string kind;

    /// Only a project's first version has none.
    std::optional<std::string> parent_id;
    std::optional<std::string> second_parent_id;

    /// The review that this version accepts.
    std::optional<std::string> review_id;

    /// The project's name for the set, which replaces the manifest's.
    std::string set_name;
    engine::Manifest manifest;

    /// The note and the summary are cut to the lengths that the service takes.
    std::optional<std::string> note;
    std::optional<engine::Diff> changes;

    Json to_json() const;
};

inline constexpr std::size_t longest_note = 500;
inline constexpr std::size_t longest_summary = 2000;

/// The blobs that a packed set needs: itself, then those of the manifest's files that are in the project folder.
std::vector<transfer::Upload> uploads_for(const Path& folder, const Path& packed, const engine::Manifest& manifest);

/// Uploads those that the service lacks, with "upload" progress to the page. It posts no version.
ApiResult<> uploads_and_send(const Api& api, const std::string& project_id, const Path& folder, const Path& packed,
                             const engine::Manifest& manifest);

ApiResult<api::Created> post_version(const Api& api, const std::string& project_id, const NewVersion& version);

/// The manifest with this name as its set's path.
engine::Manifest named(engine::Manifest manifest, std::string name);

/// At most `count` characters, the last of them "…" when the text was longer.
std::string truncate(std::string_view text, std::size_t count);

}  // namespace vendarilo::collab::drafts
