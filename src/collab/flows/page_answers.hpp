#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/json_record.hpp"
#include "collab/engine/answers.hpp"
#include "collab/engine/manifest.hpp"
#include "collab/store/kept.hpp"
#include "collab/store/state.hpp"

// What the project commands answer the page. Each record lists its keys in byte order, the order in which the page
// has always received them; docs/reference.md describes the same shapes, and `make lint` holds the two together.
namespace vendarilo::collab::flows {

/// A plug-in of which the project has newer data than the local set. Both come as the engine named them.
struct NewerPlugin {
    Json device;
    Json track;

    static auto json_fields() {
        return fields(field("device", &NewerPlugin::device), field("track", &NewerPlugin::track));
    }
};

/// What the page shows about a local copy.
struct LocalInfo {
    std::string folder;

    /// When the set was last packed.
    std::optional<std::string> last_backup;

    std::vector<NewerPlugin> newer;
    InKeyOrder<State> state;

    /// Why the service refused a draft.
    std::optional<std::string> stopped;

    /// The drafts still to upload.
    std::size_t waiting = 0;

    static auto json_fields() {
        return fields(field("folder", &LocalInfo::folder), field("lastBackup", &LocalInfo::last_backup),
                      field("newer", &LocalInfo::newer), field("state", &LocalInfo::state),
                      field("stopped", &LocalInfo::stopped), field("waiting", &LocalInfo::waiting));
    }
};

struct ChosenSet {
    std::string path;

    static auto json_fields() { return fields(field("path", &ChosenSet::path)); }
};

struct NewProject {
    std::string folder;
    std::string message;
    InKeyOrder<std::vector<engine::Missing>> missing;
    std::string project_id;

    static auto json_fields() {
        return fields(field("folder", &NewProject::folder), field("message", &NewProject::message),
                      field("missing", &NewProject::missing), field("projectId", &NewProject::project_id));
    }
};

/// The user is to confirm a project whose set lacks files.
struct SetLacksFiles {
    InKeyOrder<std::vector<engine::Missing>> missing;
    std::nullptr_t project_id = nullptr;

    static auto json_fields() {
        return fields(field("missing", &SetLacksFiles::missing), field("projectId", &SetLacksFiles::project_id));
    }
};

using CreateAnswer = std::variant<NewProject, SetLacksFiles>;

struct OpenAnswer {
    std::vector<std::string> blockers;

    /// Only for a copy made just now.
    std::optional<std::string> folder;

    bool opened = false;
    std::vector<std::string> warnings;

    static auto json_fields() {
        return fields(field("blockers", &OpenAnswer::blockers), field("folder", &OpenAnswer::folder).omit_empty(),
                      field("opened", &OpenAnswer::opened), field("warnings", &OpenAnswer::warnings));
    }
};

struct VersionOpened {
    bool opened = true;

    static auto json_fields() { return fields(field("opened", &VersionOpened::opened)); }
};

struct KeptList {
    InKeyOrder<std::vector<kept::Kept>> copies;

    /// How many older copies are not listed.
    std::size_t more = 0;

    static auto json_fields() { return fields(field("copies", &KeptList::copies), field("more", &KeptList::more)); }
};

struct KeptOpened {
    bool opened = false;
    std::string set_name;

    static auto json_fields() {
        return fields(field("opened", &KeptOpened::opened), field("setName", &KeptOpened::set_name));
    }
};

/// The service has a newer head than the copy's base.
struct Behind {
    bool behind = true;

    static auto json_fields() { return fields(field("behind", &Behind::behind)); }
};

struct NothingToShare {
    std::string message = "There are no changes to share.";
    bool nothing_to_share = true;

    static auto json_fields() {
        return fields(field("message", &NothingToShare::message),
                      field("nothingToShare", &NothingToShare::nothing_to_share));
    }
};

/// A question: the set would drop what the head has. `losing` is absent when the two could not be compared.
struct Losing {
    std::optional<InKeyOrder<std::vector<engine::Lost>>> losing;

    /// The head's.
    std::int64_t number = 0;

    static auto json_fields() { return fields(field("losing", &Losing::losing), field("number", &Losing::number)); }
};

/// The set became the new head.
struct Shared {
    /// The plug-in data carried over from the former head.
    InKeyOrder<std::vector<engine::Lost>> from_owner;

    std::optional<std::int64_t> number;
    std::string version_id;

    static auto json_fields() {
        return fields(field("fromOwner", &Shared::from_owner), field("number", &Shared::number),
                      field("versionId", &Shared::version_id));
    }
};

}  // namespace vendarilo::collab::flows
