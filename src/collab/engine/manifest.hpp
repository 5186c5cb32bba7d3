#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/json_fields.hpp"

namespace vendarilo::collab::engine {

/// The first major and minor number joined by a point: "12.1" of "Ableton Live 12.1.5".
std::optional<std::string> release_of(std::string_view version);

/// The packed set file.
struct SetEntry {
    std::string path;
    std::string sha256;
    std::uint64_t size = 0;

    static constexpr bool json_also_from_list = true;
    static auto json_fields() {
        return fields(field("path", &SetEntry::path), field("sha256", &SetEntry::sha256),
                      field("size", &SetEntry::size));
    }
};

/// A file that the set uses.
struct FileEntry {
    /// Relative to the project folder, and not to be trusted before `manifest_path` has passed it.
    std::string path;
    std::string sha256;
    std::uint64_t size = 0;
    std::optional<std::string> kind;

    static constexpr bool json_also_from_list = true;
    static auto json_fields() {
        return fields(field("path", &FileEntry::path), field("sha256", &FileEntry::sha256),
                      field("size", &FileEntry::size), field("kind", &FileEntry::kind).omit_empty());
    }
};

/// A file that the set refers to and that was not found.
struct Missing {
    std::string path;
    std::string used_by;

    static constexpr bool json_also_from_list = true;
    static auto json_fields() {
        return fields(field("path", &Missing::path), field("used_by", &Missing::used_by).or_default());
    }
};

/// The Live that saved a set.
struct Live {
    std::string creator;
    std::optional<std::string> minor;
    std::string release;

    /// `release`, or else the one that `creator` names.
    std::optional<std::string> known_release() const;

    static constexpr bool json_also_from_list = true;
    static auto json_fields() {
        return fields(field("creator", &Live::creator).or_default(), field("minor", &Live::minor),
                      field("release", &Live::release).or_default());
    }
};

/// The engine's description of a packed set. It passes through here to the service and back to the engine, so the
/// top-level keys that mean nothing to us are kept.
struct Manifest {
    std::uint32_t schema = 0;
    SetEntry set;
    Live live;
    std::vector<FileEntry> files;
    std::vector<Json> factory;
    std::vector<Json> plugins;
    std::vector<Missing> missing;
    std::vector<Json> tracks;
    std::map<std::string, Json> extra;

    static constexpr auto json_other_keys = &Manifest::extra;
    static auto json_fields() {
        return fields(field("schema", &Manifest::schema), field("set", &Manifest::set), field("live", &Manifest::live),
                      field("files", &Manifest::files).or_default(), field("factory", &Manifest::factory).or_default(),
                      field("plugins", &Manifest::plugins).or_default(),
                      field("missing", &Manifest::missing).or_default(),
                      field("tracks", &Manifest::tracks).or_default());
    }
};

}  // namespace vendarilo::collab::engine
