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
#include "collab/kept/kept.hpp"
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

struct UpToDate {
    bool up_to_date = true;

    static auto json_fields() { return fields(field("upToDate", &UpToDate::up_to_date)); }
};

/// The copy's set has become that of a newer version.
struct Changed {
    std::vector<std::string> lines;
    std::int64_t number = 0;
    std::string set_name;

    static auto json_fields() {
        return fields(field("lines", &Changed::lines), field("number", &Changed::number),
                      field("setName", &Changed::set_name));
    }
};

/// A merge waits for the user's choices, which `resolve` takes with its id.
struct Conflicts {
    std::vector<Json> conflicts;
    std::string merge_id;

    static auto json_fields() {
        return fields(field("conflicts", &Conflicts::conflicts), field("mergeId", &Conflicts::merge_id));
    }
};

/// What a merge of the head into the copy ends with.
using MergeAnswer = std::variant<Changed, Conflicts>;

using ChangesAnswer = std::variant<UpToDate, Changed, Conflicts>;

struct ReviewSent {
    std::string review_id;

    static auto json_fields() { return fields(field("reviewId", &ReviewSent::review_id)); }
};

/// The preview of a review is open in Live.
struct Listening {
    /// The name of the person who sent the review.
    std::string author;

    std::vector<std::string> lines;
    bool opened = true;

    static auto json_fields() {
        return fields(field("author", &Listening::author), field("lines", &Listening::lines),
                      field("opened", &Listening::opened));
    }
};

using ReviewAnswer = std::variant<Listening, Conflicts>;

struct Accepted {
    std::optional<std::int64_t> number;
    std::string version_id;

    static auto json_fields() {
        return fields(field("number", &Accepted::number), field("versionId", &Accepted::version_id));
    }
};

/// Main moved on while the user listened, and the review is open afresh.
struct ListenAgain {
    bool listen_again = true;
    std::string message = "Main changed while you listened. Listen again.";
    ReviewAnswer review;

    static auto json_fields() {
        return fields(field("listenAgain", &ListenAgain::listen_again), field("message", &ListenAgain::message),
                      field("review", &ListenAgain::review));
    }
};

using AcceptAnswer = std::variant<Accepted, ListenAgain>;

/// As getting changes or opening the review answers, whichever made the merge.
using ResolveAnswer = std::variant<Changed, Listening, Conflicts>;

}  // namespace vendarilo::collab::flows
