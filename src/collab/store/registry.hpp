#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "collab/store/state.hpp"
#include "host/app.hpp"

// The projects that have a copy on this computer. Look a project up before taking its lock, not under it.
//
// An entry outlives its folder: the folder may be deleted, and another project may later take its name. Only an entry
// whose folder still holds its own project stands for a copy, and nothing acts on any other.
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

/// A registered copy, as it was when the registry was read.
struct RegisteredCopy {
    Entry entry;
    State state;
};

/// The path of projects.json.
Path registry(const App& app);

/// Every entry, in the order of registering, those that stand for no copy included. A file that cannot be used reads
/// as empty.
std::vector<Entry> load_registry(App& app);

/// The entries whose folder still holds their project, in the order of registering.
std::vector<RegisteredCopy> registered_copies(App& app);

/// Takes the place of the project's earlier entry, and goes last. The folder holds this project now, so an entry of
/// another project that names it goes too. Entries of other folders stay, even those whose folder cannot be read at
/// the moment: a disk that is away may come back. A damaged file is replaced; one that cannot be read is a failure
/// and stays.
Result<> register_project(App& app, const Entry& entry);

/// Whether the copy is the one registered for its project: its folder is that of the entry, by whatever path.
bool is_registered(App& app, const LocalCopy& copy);

/// Nothing also when the folder's state cannot be read, or now belongs to another project.
std::optional<LocalCopy> find(App& app, std::string_view project_id);

}  // namespace vendarilo::collab
