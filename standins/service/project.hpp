#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json.hpp"

// What the stand-in service holds.
namespace vendarilo::standin {

struct Account {
    std::string email;
    std::string token;
    std::string id;
    std::string name;
};

enum class Role { Listener, Editor, Owner };

/// "listener", "editor" or "owner".
std::string role_name(Role role);

struct Version {
    std::string id;

    /// "main", "draft" or "kept". Only a main version has a number.
    std::string kind;
    std::optional<std::int64_t> number;

    std::optional<std::string> parent_id;
    std::optional<std::string> second_parent_id;
    std::optional<std::string> review_id;
    Account author;
    std::string created_at;

    std::string set_name;
    std::string set_sha256;
    Json manifest;
    std::string note;
    std::string summary;
    Json changes;
};

struct Review {
    std::string id;
    Account author;
    std::string draft_id;
    std::string note;
    bool open = true;
};

/// Contents by their SHA-256.
using Blobs = std::map<std::string, std::shared_ptr<const std::string>>;

struct Project {
    std::string id;
    std::string name;

    /// By e-mail address.
    std::map<std::string, Role> members;

    /// While it is on, only the owner adds to main without a review.
    bool review_flow = false;

    /// Both from the oldest to the newest.
    std::vector<Version> versions;
    std::vector<Review> reviews;

    Blobs blobs;

    /// Sent to storage under that digest, but not yet checked and committed.
    Blobs uploads;

    /// The newest main version.
    std::optional<Version> head() const;
    std::optional<Version> version(std::string_view version_id) const;
    std::vector<Version> versions_of_kind(std::string_view kind) const;

    /// The newest version that both descend from, along either parent; a version counts as its own ancestor.
    std::optional<std::string> merge_base(const std::string& a, const std::string& b) const;

    /// The bytes of a version's set.
    std::string set_of(const Version& version) const { return *blobs.at(version.set_sha256); }

    /// Stores the content and gives its SHA-256.
    std::string add_blob(std::string content);

    /// Gives the version its id and, in main, its number. Nothing is checked.
    const Version& append(Version version);
};

}  // namespace vendarilo::standin
