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

/// The arguments of the drive program's "vfs/forget", or nothing when there is no need to call it.
std::optional<Json> forget_args(const Forget& forget);

}  // namespace vendarilo::drive
