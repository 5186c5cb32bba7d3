#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "base/json_document.hpp"
#include "base/json_fields.hpp"
#include "collab/engine/manifest.hpp"

// The service's answers.
namespace vendarilo::collab::api {

/// The answer that carries no record: status 204, or null.
struct Empty {
    static Result<Empty> from_json(const Json& json, const JsonDocument* document);
};

struct Person {
    std::string id;
    std::string name;
    std::optional<std::int64_t> avatar_hue;

    static auto json_fields() {
        return fields(field("id", &Person::id), field("name", &Person::name), field("avatarHue", &Person::avatar_hue));
    }
};

/// The newest version in main.
struct Head {
    std::string id;
    std::int64_t number = 0;
    Person author;
    std::optional<std::string> created_at;

    static auto json_fields() {
        return fields(field("id", &Head::id), field("number", &Head::number), field("author", &Head::author),
                      field("createdAt", &Head::created_at));
    }
};

/// Read leniently: only a head that is there and unreadable is a failure.
struct Status {
    std::string role;
    std::string name;
    std::optional<Head> head;

    /// Whether a member's work goes through reviews, and so never straight into main.
    bool review_flow = false;

    /// The whole answer, which the page is shown.
    Json raw;

    static Result<Status> from_json(const Json& json, const JsonDocument* document);
};

struct VersionDetail {
    /// Only a version in main has one.
    std::optional<std::int64_t> number;
    Json manifest;
    std::optional<std::string> created_at;

    static auto json_fields() {
        return fields(field("number", &VersionDetail::number), field("manifest", &VersionDetail::manifest),
                      field("createdAt", &VersionDetail::created_at));
    }
};

struct VersionBody {
    VersionDetail version;

    static auto json_fields() { return fields(field("version", &VersionBody::version)); }
};

struct DownloadSet {
    std::string name;
    std::string sha256;
    std::uint64_t size = 0;
    std::string url;

    static auto json_fields() {
        return fields(field("name", &DownloadSet::name), field("sha256", &DownloadSet::sha256),
                      field("size", &DownloadSet::size), field("url", &DownloadSet::url));
    }
};

struct DownloadFile {
    /// Not to be trusted: it goes through `manifest_path` before anything is written.
    std::string path;
    std::string sha256;
    std::uint64_t size = 0;
    std::string url;

    static auto json_fields() {
        return fields(field("path", &DownloadFile::path), field("sha256", &DownloadFile::sha256),
                      field("size", &DownloadFile::size), field("url", &DownloadFile::url));
    }
};

/// The storage links of a version.
struct Download {
    DownloadSet set;
    std::vector<DownloadFile> files;
    engine::Live live;

    static auto json_fields() {
        return fields(field("set", &Download::set), field("files", &Download::files).or_default(),
                      field("live", &Download::live));
    }
};

/// A new project, version or review.
struct Created {
    std::string id;
    std::optional<std::int64_t> number;

    static auto json_fields() { return fields(field("id", &Created::id), field("number", &Created::number)); }
};

struct MergeBase {
    /// Nothing when the two versions share no history.
    std::optional<std::string> version_id;

    static auto json_fields() { return fields(field("versionId", &MergeBase::version_id)); }
};

struct ReviewDraft {
    std::string id;

    static auto json_fields() { return fields(field("id", &ReviewDraft::id)); }
};

struct Review {
    std::string id;
    Person author;
    std::string note;
    ReviewDraft draft;

    static auto json_fields() {
        return fields(field("id", &Review::id), field("author", &Review::author),
                      field("note", &Review::note).or_default(), field("draft", &Review::draft));
    }
};

struct Reviews {
    std::vector<Review> reviews;

    static auto json_fields() { return fields(field("reviews", &Reviews::reviews)); }
};

struct MissingBlob {
    std::string sha256;
    std::string upload_url;

    static auto json_fields() {
        return fields(field("sha256", &MissingBlob::sha256), field("uploadUrl", &MissingBlob::upload_url));
    }
};

struct CheckBlobs {
    std::vector<MissingBlob> missing;

    static auto json_fields() { return fields(field("missing", &CheckBlobs::missing)); }
};

}  // namespace vendarilo::collab::api
