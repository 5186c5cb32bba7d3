#pragma once

#include <optional>
#include <string>

#include "base/json_record.hpp"
#include "base/path.hpp"
#include "base/result.hpp"
#include "collab/flows/new_folder.hpp"

// Once the service has made a new project, its id waits in the new folder until the copy is complete. A creation that
// dies after that point is resumed by the next one of the same name, which then makes no second project.
namespace vendarilo::collab::flows {

struct HalfMade {
    std::string project_id;
    std::string name;

    static auto json_fields() {
        return fields(field("projectId", &HalfMade::project_id), field("name", &HalfMade::name));
    }
};

Result<> note_half_made(const Path& folder, const HalfMade& made);

/// Once the copy is complete.
void forget_half_made(const Path& folder);

struct Resumed {
    NewFolder folder;
    std::string project_id;
};

/// The folder under `root` that an earlier creation of a project of this name left, taken over with its project's
/// id; none when there is no such folder, or another creation took it first.
std::optional<Resumed> resume_half_made(const Path& root, const std::string& name);

}  // namespace vendarilo::collab::flows
