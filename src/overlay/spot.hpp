#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "base/json.hpp"

// What a person is working on, in Live's own terms, as their script publishes it.
namespace vendarilo::overlay {

struct Track {
    bool operator==(const Track&) const = default;
};

struct Clip {
    struct Scene {
        std::uint64_t number = 0;
        std::string name;

        bool operator==(const Scene&) const = default;
    };

    std::string name;

    /// Only from a person who is in the Session view.
    std::optional<Scene> scene;

    bool operator==(const Clip&) const = default;
};

struct Device {
    std::string name;

    bool operator==(const Device&) const = default;
};

struct Parameter {
    enum class Seat { Device, Volume, Pan, Send, Tempo, Cue, Mixer };

    std::string control;
    Seat seat = Seat::Mixer;

    /// The name of the device or of the send.
    std::string seat_name;

    bool operator==(const Parameter&) const = default;
};

using What = std::variant<Track, Clip, Device, Parameter>;

struct Spot {
    What what;
    std::string track;

    /// A device and its parameters are looked for only when this is set.
    bool mine = false;

    bool operator==(const Spot&) const = default;
};

/// The spot in a peer's "state", which may hold anything.
std::optional<Spot> read_spot(const Json& state);

}  // namespace vendarilo::overlay
