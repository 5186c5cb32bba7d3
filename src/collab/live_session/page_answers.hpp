#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/json_record.hpp"
#include "collab/engine/answers.hpp"
#include "collab/live_link/live_link.hpp"

// What the commands of live work answer the page. Each record lists its keys in byte order, the order in which the
// page has always received them; docs/reference.md describes the same shapes, and `make lint` holds the two together.
namespace vendarilo::collab::live_session {

/// Whether live work can run on this computer. The versions are absent until known.
struct LiveCheck {
    std::string app;
    std::vector<live_link::CheckItem> checks;
    std::optional<std::string> live;
    bool ok = false;
    std::string platform = "macos";
    std::optional<std::string> script;

    static auto json_fields() {
        return fields(field("app", &LiveCheck::app), field("checks", &LiveCheck::checks),
                      field("live", &LiveCheck::live), field("ok", &LiveCheck::ok),
                      field("platform", &LiveCheck::platform), field("script", &LiveCheck::script));
    }
};

struct Joined {
    /// The name of the copy of the user's set that a switch left beside it.
    std::optional<std::string> copy;

    bool joined = true;
    std::vector<Json> peers;

    /// The number of the version that a switch put in place of the user's set.
    std::optional<std::int64_t> switched_to;

    static auto json_fields() {
        return fields(field("copy", &Joined::copy), field("joined", &Joined::joined), field("peers", &Joined::peers),
                      field("switchedTo", &Joined::switched_to));
    }
};

struct AlreadyJoined {
    bool already = true;
    bool joined = true;

    static auto json_fields() {
        return fields(field("already", &AlreadyJoined::already), field("joined", &AlreadyJoined::joined));
    }
};

/// Whether version `number` may replace the local set.
struct SwitchQuestion {
    /// The session may start from the local set instead.
    bool can_keep = false;

    /// A copy of the set would be left beside it.
    bool copies = false;

    /// What the local set has and the version lacks; absent when the two could not be compared.
    std::optional<InKeyOrder<std::vector<engine::Lost>>> lost;

    std::int64_t number = 0;

    static auto json_fields() {
        return fields(field("canKeep", &SwitchQuestion::can_keep), field("copies", &SwitchQuestion::copies),
                      field("lost", &SwitchQuestion::lost), field("number", &SwitchQuestion::number));
    }
};

struct NeedsSwitch {
    SwitchQuestion needs_switch;

    static auto json_fields() { return fields(field("needsSwitch", &NeedsSwitch::needs_switch)); }
};

using JoinAnswer = std::variant<Joined, AlreadyJoined, NeedsSwitch>;

struct ScriptInstalled {
    bool installed = true;

    static auto json_fields() { return fields(field("installed", &ScriptInstalled::installed)); }
};

/// The user is to choose their User Library.
struct NeedsFolder {
    bool needs_folder = true;

    static auto json_fields() { return fields(field("needsFolder", &NeedsFolder::needs_folder)); }
};

using InstallAnswer = std::variant<ScriptInstalled, NeedsFolder>;

}  // namespace vendarilo::collab::live_session
