#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/path.hpp"
#include "base/result.hpp"
#include "host/app.hpp"

namespace vendarilo::collab::flows {

/// The read-only folder in which a version of main is opened, made on the first visit and found again on the next.
/// Each folder is marked with its project, so that two projects of one name never share one. An unmarked folder of the
/// right name, left from before folders were marked, goes to the first project of that name that opens the version.
Result<Path> version_folder(const App& app, const std::string& project_id, std::string_view project_name,
                            std::int64_t number);

}  // namespace vendarilo::collab::flows
