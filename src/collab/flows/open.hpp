#pragma once

#include <string>

#include "collab/flows/page_answers.hpp"
#include "collab/state/collab.hpp"

// Opening in Live. None of these takes the project's lock.
namespace vendarilo::collab::flows {

/// Opens the project's copy. Where there is none it checks that this computer can play the head, and fetches that into
/// a new copy unless there are blockers, or warnings that the user has not confirmed.
Result<OpenAnswer> open(Collab& collab, const std::string& project_id, bool confirm);

/// Fetches a version of main into a folder of its own, which is no copy of the project, and opens it.
Result<VersionOpened> open_version(Collab& collab, const std::string& project_id, const std::string& version_id);

Result<> open_my_set(Collab& collab, const std::string& project_id);

/// Marks the set's folder as a Live project and hands the set to Live.
Result<> open_set(Collab& collab, const std::string& project_id, const Path& set);

/// The same for a set that the application has just written, which must not pass for a save by the user.
Result<> open_written_set(Collab& collab, const std::string& project_id, const Path& set);

}  // namespace vendarilo::collab::flows
