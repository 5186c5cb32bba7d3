#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/json_document.hpp"
#include "collab/engine/manifest.hpp"

// What the set engine answers to each of its commands.
namespace vendarilo::collab::engine {

/// Equal for two sets with the same content, however they were saved or packed.
struct Fingerprint {
    std::string set_fp;

    static auto json_fields() { return fields(field("set_fp", &Fingerprint::set_fp)); }
};

struct Pack {
    Manifest manifest;

    static auto json_fields() { return fields(field("manifest", &Pack::manifest)); }
};

struct Diff {
    std::string summary;

    /// The whole answer, which goes to the service as a version's changes.
    Json answer;
};

struct PackMissing {
    std::optional<std::string> pack;

    static auto json_fields() { return fields(field("pack", &PackMissing::pack)); }
};

struct PluginMissing {
    std::string name;
    std::string format;
    std::string reason;

    static auto json_fields() {
        return fields(field("name", &PluginMissing::name), field("format", &PluginMissing::format),
                      field("reason", &PluginMissing::reason));
    }
};

/// What a set uses and this computer lacks.
struct MachineCheck {
    std::vector<PackMissing> factory_missing;
    std::vector<PluginMissing> plugins_missing;

    static auto json_fields() {
        return fields(field("factory_missing", &MachineCheck::factory_missing).or_default(),
                      field("plugins_missing", &MachineCheck::plugins_missing).or_default());
    }
};

/// One thing that a set would drop, or that was carried into it.
struct Lost {
    std::string track;
    std::string device;
    std::string format;
    std::string what;

    static auto json_fields() {
        return fields(field("track", &Lost::track), field("device", &Lost::device), field("format", &Lost::format),
                      field("what", &Lost::what));
    }
};

struct Losses {
    std::vector<Lost> lost;

    static auto json_fields() { return fields(field("lost", &Losses::lost)); }
};

struct Carried {
    std::vector<Lost> carried;
    std::vector<Lost> lost;

    /// To be handed back with later calls, until the carried data has reached the set that Live has open.
    std::vector<Json> stale;

    /// The manifest's tracks for the set that was written.
    std::vector<Json> tracks;

    static auto json_fields() {
        return fields(field("carried", &Carried::carried).or_default(), field("lost", &Carried::lost).or_default(),
                      field("stale", &Carried::stale).or_default(), field("tracks", &Carried::tracks).or_default());
    }
};

struct FrozenClip {
    std::string file;
    double at = 0;
    double len = 0;
    double from = 0;
    bool warped = false;

    static auto json_fields() {
        return fields(field("file", &FrozenClip::file), field("at", &FrozenClip::at), field("len", &FrozenClip::len),
                      field("from", &FrozenClip::from), field("warped", &FrozenClip::warped));
    }
};

struct Frozen {
    std::vector<FrozenClip> clips;

    static auto json_fields() { return fields(field("clips", &Frozen::clips)); }
};

/// How a merge ended. Only `Merged` has written a set.
struct Merge {
    struct Merged {
        std::vector<std::string> lines;

        static auto json_fields() { return fields(field("lines", &Merged::lines).or_default()); }
    };

    struct NeedsChoice {
        std::vector<Json> conflicts;

        static auto json_fields() { return fields(field("conflicts", &NeedsChoice::conflicts)); }
    };

    /// The Live releases of the two sides.
    struct VersionMismatch {
        std::string theirs;
        std::string mine;

        static auto json_fields() {
            return fields(field("theirs", &VersionMismatch::theirs), field("mine", &VersionMismatch::mine));
        }
    };

    struct FailedCheck {
        std::vector<std::string> problems;

        static auto json_fields() { return fields(field("problems", &FailedCheck::problems).or_default()); }
    };

    struct Error {
        std::string message;

        static auto json_fields() { return fields(field("message", &Error::message)); }
    };

    std::variant<Merged, NeedsChoice, VersionMismatch, FailedCheck, Error> outcome;

    /// Null when it ended in another way.
    template <class Outcome>
    const Outcome* as() const {
        return std::get_if<Outcome>(&outcome);
    }

    static Result<Merge> from_json(const Json& json, const JsonDocument* document);
};

}  // namespace vendarilo::collab::engine
