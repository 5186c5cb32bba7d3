#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"

// The service's feed of changes to the drive: a line with the next cursor, then a line for each changed path.
namespace vendarilo::drive {

/// What the drive program must drop from its cache of listings.
struct Forget {
    enum Kind { Nothing, Everything, Paths };

    Kind kind = Nothing;
    std::vector<std::string> paths;
};

struct ChangeSet {
    std::string cursor;
    Forget forget;
};

std::string changes_url(std::string_view base, std::string_view cursor);

/// Nothing when the answer names no cursor.
std::optional<ChangeSet> parse_changes(std::string_view body);

/// The drive program's "vfs/forget" as its command line would write it ("vfs/forget", "dir=a", "dir2=b"), or nothing
/// when there is no need to call it.
std::optional<std::vector<std::string>> forget_args(const Forget& forget);

/// The remote-control request of those arguments: each "key=value" as a member.
Json forget_body(const std::vector<std::string>& arguments);

}  // namespace vendarilo::drive
