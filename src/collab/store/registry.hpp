#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "collab/store/state.hpp"
#include "host/app.hpp"

// The projects that have a copy on this computer. Look a project up before taking its lock, not under it.
namespace vendarilo::collab {

struct Entry {
    std::string project_id;
    Path folder;
    bool read_only = false;

    static auto json_fields() {
        return fields(field("projectId", &Entry::project_id), field("folder", &Entry::folder),
                      field("readOnly", &Entry::read_only));
    }

    bool operator==(const Entry&) const = default;
};

/// The path of projects.json.
Path registry(const App& app);

/// In the order of registering. A file that cannot be used reads as empty.
std::vector<Entry> load_registry(App& app);

/// Takes the place of the project's earlier entry, and goes last. A damaged file is replaced; one that cannot be read
/// is a failure and stays.
Result<> register_project(App& app, const Entry& entry);

bool is_registered(App& app, const Path& folder);

/// Nothing also when the folder's state cannot be read, or now belongs to another project.
std::optional<LocalCopy> find(App& app, std::string_view project_id);

}  // namespace vendarilo::collab
