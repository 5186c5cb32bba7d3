#pragma once

#include <optional>
#include <string>

#include "base/json_fields.hpp"

namespace vendarilo::collab::live_link {

/// The page's view of the link. The versions, the set and the times outlast a disconnect.
struct Snapshot {
    bool connected = false;
    std::optional<std::string> script_version;
    std::optional<std::string> live_version;
    std::optional<std::string> set_path;
    std::optional<std::string> saved_at;
    std::optional<std::string> loaded_at;

    /// Live was launched a short while ago, and its script has yet to connect.
    bool starting = false;

    static auto json_fields() {
        return fields(field("connected", &Snapshot::connected), field("scriptVersion", &Snapshot::script_version),
                      field("liveVersion", &Snapshot::live_version), field("setPath", &Snapshot::set_path),
                      field("savedAt", &Snapshot::saved_at), field("loadedAt", &Snapshot::loaded_at),
                      field("starting", &Snapshot::starting));
    }
};

}  // namespace vendarilo::collab::live_link
