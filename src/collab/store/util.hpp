#pragma once

#include <string>
#include <string_view>

#include "host/app.hpp"

namespace vendarilo::collab::util {

/// YYYYMMDDTHHMMSS.mmmZ in UTC. Each stamp of a run is greater than the one before, as a time and as text, even when
/// the clock stands still or goes back.
std::string new_stamp(App& app);

/// 1 to 64 ASCII letters, digits and hyphens: safe as a file name and inside a request's path.
bool is_id(std::string_view text);

/// The id unchanged, if it is one.
Result<std::string> check_id(std::string_view id);

/// The path as text without trailing "/". Links, ".." and letter case are not resolved.
std::string path_key(const Path& path);
bool same_path(const Path& a, const Path& b);

}  // namespace vendarilo::collab::util
