#pragma once

#include <optional>
#include <string>

#include "base/json_record.hpp"
#include "base/path.hpp"
#include "base/result.hpp"
#include "collab/flows/new_folder.hpp"
#include "host/app.hpp"

// A new project folder holds this mark from the moment it has its name until its copy is complete and registered. A
// flow that dies in between leaves it, and the next try of that flow takes the folder up again or removes it, so that
// no half-made folders pile up and a creation that the service has already answered makes no second project.
namespace vendarilo::collab::flows {

struct HalfMade {
    static constexpr std::string_view by_opening = "open";

    /// Known to a creation only once the service has made the project.
    std::optional<std::string> project_id;
    std::string name;
    /// The flow that makes the folder: `by_opening`, or none for a creation.
    std::optional<std::string> by;

    static auto json_fields() {
        return fields(field("projectId", &HalfMade::project_id), field("name", &HalfMade::name),
                      field("by", &HalfMade::by));
    }
};

Result<> note_half_made(const Path& folder, const HalfMade& made);

/// Once the copy is complete and registered.
Result<> forget_half_made(const Path& folder);

struct Resumed {
    NewFolder folder;
    HalfMade made;
    /// The earlier try had registered the copy: it is complete, and the folder stays whatever becomes of the object.
    bool registered = false;
};

/// The first folder under `root` that an earlier creation of a project of that name left, taken over; none when there
/// is no such folder, or another flow took it first.
std::optional<Resumed> resume_half_made(App& app, const Path& root, const std::string& name);

/// Removes each folder under `root` that an earlier opening of the project left unregistered: it holds only what the
/// service has.
void remove_half_made(App& app, const Path& root, const std::string& name, const std::string& project_id);

}  // namespace vendarilo::collab::flows
