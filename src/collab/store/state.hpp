#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json_fields.hpp"
#include "base/path.hpp"
#include "base/result.hpp"

namespace vendarilo::collab {

inline constexpr std::string_view listener_role = "listener";

/// What a local copy knows about itself, in .vendarilo/state.json. Its paths are relative to the project folder and
/// are resolved with `at`.
struct State {
    std::uint32_t schema = 1;
    std::string project_id;
    std::string project_name;

    /// As the service names it: "owner", "listener" and so on.
    std::string role;

    std::string set_name;

    /// The version that the local set was last made equal to.
    std::string base_version_id;
    std::int64_t base_number = 0;

    /// The last draft that was posted from this copy.
    std::optional<std::string> last_draft_id;
    std::optional<std::string> last_draft_fp;
    std::optional<std::string> last_draft_packed;
    std::optional<std::string> last_draft_manifest;

    /// A listener's copy makes no drafts and cannot be shared.
    bool read_only = false;

    /// The project's own name for the set, only while the local file is named otherwise.
    std::optional<std::string> main_set_name;

    static auto json_fields() {
        return fields(field("schema", &State::schema), field("projectId", &State::project_id),
                      field("projectName", &State::project_name), field("role", &State::role),
                      field("setName", &State::set_name), field("baseVersionId", &State::base_version_id),
                      field("baseNumber", &State::base_number), field("lastDraftId", &State::last_draft_id),
                      field("lastDraftFp", &State::last_draft_fp), field("lastDraftPacked", &State::last_draft_packed),
                      field("lastDraftManifest", &State::last_draft_manifest), field("readOnly", &State::read_only),
                      field("mainSetName", &State::main_set_name).omit_empty());
    }

    bool listens_only() const { return read_only || role == listener_role; }

    /// The name under which the set goes to the service.
    const std::string& project_set_name() const { return main_set_name ? *main_set_name : set_name; }

    void forget_last_draft() { last_draft_id = last_draft_fp = last_draft_packed = last_draft_manifest = std::nullopt; }

    bool operator==(const State&) const = default;
};

/// A project's folder on this computer, with its state as it was when it was looked up. Whoever takes the project's
/// lock afterwards reads the state again.
struct LocalCopy {
    Path folder;
    State state;

    /// The project's set file.
    Path set() const;
};

Result<State> load_state(const Path& folder);
Result<> save_state(const Path& folder, const State& state);

/// The project whose folder holds the set, directly or up to two folders down.
std::optional<LocalCopy> find_project_for_set(const Path& set);

}  // namespace vendarilo::collab
