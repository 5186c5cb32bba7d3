/*
 * Reads a peer's state into a Spot, with missing values carried as empty optionals. read_spot
 * prefers the "spot" object and otherwise makes do with the selected track; read_what picks the
 * reader by kind. A spot that lacks a name it needs is dropped whole.
 */
#include "overlay/spot.hpp"

#include "overlay/people.hpp"
#include "overlay/whole_numbers.hpp"

namespace vendarilo::overlay {
namespace {

using Seat = Parameter::Seat;

std::optional<std::string> text(const Json& object, std::string_view key) { return text_of(member(object, key)); }

// A missing word equals none of the literals, so it ends as Mixer just like an unknown one.
Seat mixer_seat(const std::optional<std::string>& word) {
    if (word == "volume") return Seat::Volume;
    if (word == "pan") return Seat::Pan;
    if (word == "send") return Seat::Send;
    if (word == "tempo") return Seat::Tempo;
    return word == "cue" ? Seat::Cue : Seat::Mixer;
}

std::optional<What> read_parameter(const Json& spot) {
    const auto control = text(spot, "control");
    if (!control) return std::nullopt;
    // A device name decides the seat, whatever "mixer" says.
    if (const auto device = text(spot, "device")) return Parameter{*control, Seat::Device, *device};

    const auto seat = mixer_seat(text(spot, "mixer"));
    if (seat != Seat::Send) return Parameter{*control, seat};
    const auto send = text(spot, "send");
    if (!send) return std::nullopt;
    return Parameter{*control, seat, *send};
}

std::optional<What> read_clip(const Json& spot, View their_view) {
    const auto name = text(spot, "clip");
    if (!name) return std::nullopt;
    const auto scene = unsigned_whole(member(spot, "scene"));
    // Without a whole scene number, or from another view, the clip is still a spot, but one that
    // can only lead to its track.
    if (!scene || their_view != View::Session) return Clip{*name};
    return Clip{*name, Clip::Scene{*scene, text(spot, "scene_name").value_or("")}};
}

std::optional<What> read_what(const Json& spot, View their_view) {
    const auto kind = text(spot, "kind");
    if (kind == "param") return read_parameter(spot);
    if (kind == "clip") return read_clip(spot, their_view);
    // Any other kind, even a missing one, stands for the track itself.
    if (kind != "device") return Track{};

    const auto device = text(spot, "device");
    if (!device) return std::nullopt;
    return Device{*device};
}

/// A state without a spot may still say which track is selected.
std::optional<Spot> selected_track(const Json& state) {
    const auto& path = elements(member(state, "path"));
    // The check for an empty path must come before back(), which needs an element.
    if (text(state, "kind") != "track" || path.empty()) return std::nullopt;
    const auto track = text_of(path.back()).value_or("");
    if (track.empty()) return std::nullopt;
    return Spot{Track{}, track};
}

}  // namespace

std::optional<Spot> read_spot(const Json& state) {
    const auto& spot = member(state, "spot");
    if (!spot.is_object()) return selected_track(state);

    const auto track = text(spot, "track").value_or("");
    const auto what = read_what(spot, view_in(state));
    if (track.empty() || !what) return std::nullopt;
    return Spot{*what, track, flag_of(member(spot, "mine")).value_or(false)};
}

}  // namespace vendarilo::overlay
