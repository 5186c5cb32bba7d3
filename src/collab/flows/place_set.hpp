#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "collab/store/state.hpp"
#include "collab/transfer/local_files.hpp"
#include "host/app.hpp"

namespace vendarilo::collab::flows {

/// Where a set that Live saved meanwhile kept the application from writing its own.
inline constexpr std::string_view set_changed_meanwhile =
    "Your set changed while Vendarilo was getting changes. Get changes again.";

/// Whether the user wants another version to take the set's own file, rather than a new one beside it.
bool in_place(App& app);

/// Puts a copy of `from` in the place of the copy's set while the set's file is still as `checked` says, as Live may
/// save it at any moment. A save that lands meanwhile stays, or goes among the set's copies with that reason. Answers
/// whether the set was replaced.
Result<bool> replace_unless_saved(App& app, const LocalCopy& copy, const Path& from, transfer::FileStamp checked,
                                  std::string_view why);

/// Writes a version's set into the project folder: over the copy's set if the user wants that and it works, and
/// otherwise under a free name with the version's number. Gives the state with the set's names as they then are; the
/// caller saves it, and has kept a copy of the old set before.
///
/// With `checked`, the set's file as the caller last looked at it, a set that has changed since is not written over,
/// and the answer is nothing.
Result<std::optional<State>> place_set(App& app, const LocalCopy& copy, const Path& new_set, std::int64_t number,
                                       const std::optional<transfer::FileStamp>& checked = std::nullopt);

}  // namespace vendarilo::collab::flows
