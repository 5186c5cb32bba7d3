/*
 * Turns a spot into the single element that shows it. find_spot visits the spot's variant with a
 * Finder, whose constructor collects the top-level hits; each search then starts from one of those
 * panes and narrows by type and name. The overloads build on one another: a clip falls back to its
 * track, and a parameter on a device starts from that device's own hit. An empty optional at one
 * step passes through the later ones, so a spot that cannot be found gives nothing.
 */
#include "overlay/select.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace vendarilo::overlay {
namespace {

using enum ControlType;
using Seat = Parameter::Seat;

// A send goes by the name it was published with, and a seat without a case of its own by the
// control's name: control "Solo" with seat Mixer is looked for as "Solo".
std::string name_on_strip(const Parameter& parameter) {
    switch (parameter.seat) {
        case Seat::Volume: return "Track Volume";
        case Seat::Pan: return "Track Pan";
        case Seat::Cue: return "Preview/Cue Volume";
        case Seat::Send: return parameter.seat_name;
        default: return parameter.control;
    }
}

/// Live calls a slot "{clip}, ..., in track {track}, scene {number} {name of the scene}".
std::string slot_name_ending(const std::string& track, const Clip::Scene& scene) {
    // The name is added only when there is one, since a trailing space would make ends_with fail.
    // Track "Bass" and scene 3 give ", in track Bass, scene 3"; with the name "Drop" it is ", in
    // track Bass, scene 3 Drop".
    const auto ending = fmt::format(", in track {}, scene {}", track, scene.number);
    return scene.name.empty() ? ending : ending + " " + scene.name;
}

/// Finds each kind of spot of one track.
class Finder {
public:
    // Keeps references to the panes and the spot, so it must not outlive either; find_spot uses it
    // up within one expression. The empty path stands for the main window.
    Finder(const Panes& panes, const Spot& spot, View view, const Rect& window)
        : panes_(panes), spot_(spot), view_(view), top_(hits_under(panes, {}, window)) {}

    std::optional<Hit> operator()(const Track& /*track*/) const { return track(); }

    std::optional<Hit> operator()(const Clip& clip) const {
        // slot() dereferences clip.scene, so this check is its precondition.
        const auto found = view_ == View::Session && clip.scene ? slot(clip) : std::nullopt;
        return found ? found : track();
    }

    std::optional<Hit> operator()(const Device& device) const {
        if (!spot_.mine) return std::nullopt;
        return one_in(pane("Device Detail"), 3, named_hit(Group, device.name));
    }

    std::optional<Hit> operator()(const Parameter& parameter) const {
        switch (parameter.seat) {
            // The device is found by the overload above, so its check of `mine` holds for the
            // parameter too, and without the device there is no search for the control.
            case Seat::Device: return one_in((*this)(Device{parameter.seat_name}), 2, control_hit(parameter.control));
            case Seat::Tempo: return one_in(pane("Control"), 2, control_hit("Tempo"));
            default: return on_strip(name_on_strip(parameter));
        }
    }

private:
    // The two places show a track as different types: a TreeItem under the Arrangement's headers,
    // a DataItem under those of another pane. When the Arrangement gives no row, the other panes
    // are still tried.
    std::optional<Hit> track() const {
        if (view_ == View::Other) return std::nullopt;
        if (const auto arrangement = shown_arrangement()) {
            const auto headers = children_named(*arrangement, Tree, track_headers_name);
            if (auto row = first_in(headers, 3, named_hit(TreeItem, spot_.track))) return row;
        }
        for (const auto& other : other_panes()) {
            const auto headers = children_named(other, Tree, track_headers_name);
            if (auto row = first_in(headers, 1, named_hit(DataItem, spot_.track))) return row;
        }
        return std::nullopt;
    }

    std::optional<Hit> slot(const Clip& clip) const {
        for (const auto& other : other_panes()) {
            const auto items = panes_.items(other.path);
            auto found = slot_among(*items, other, clip);
            if (!found) continue;

            // Slots scroll away beneath the track headers and the mixer, and keep their rectangles there.
            const bool is_covered = std::ranges::any_of(*items, [&](const Node& item) {
                return (item.key.type == Tree || item.key.type == Group) && item.rect.intersection(found->rect);
            });
            // A slot that is found but covered or out of sight ends the search here, without a
            // look at the next pane. The clip overload then turns to the track.
            if (is_covered || !found->rect.shows_in(other.visible)) return std::nullopt;
            return found;
        }
        return std::nullopt;
    }

    /// Slots are children of the track headers, though they lie outside them.
    std::optional<Hit> slot_among(const Nodes& items, const Hit& parent, const Clip& clip) const {
        // The separator belongs to the beginning so that clip "Bass" does not match "Bass 2, in
        // track Drums, scene 1". What lies between beginning and ending is not compared, and the
        // two may share a comma: "Bass, in track Drums, scene 1" matches with nothing between.
        const auto beginning = clip.name + std::string(state_separator);
        const auto ending = slot_name_ending(spot_.track, *clip.scene);
        for (const auto& headers : items) {
            if (headers.key.type != Tree || headers.name != track_headers_name) continue;
            const auto path = extended(parent.path, headers.key);
            const auto slots = panes_.items(path);
            const auto found = std::ranges::find_if(*slots, [&](const Node& node) {
                return node.key.type == Group && node.name.starts_with(beginning) && node.name.ends_with(ending);
            });
            // Hands on what shows of the pane, because a slot lies outside the headers' rectangle
            // and clipping to that would cut it off.
            if (found != slots->end()) return child_hit(path, *found, parent.visible);
        }
        return std::nullopt;
    }

    std::optional<Hit> on_strip(const std::string& name) const {
        auto mixers = other_panes();
        // The Arrangement goes last, so a strip in another pane wins when both have the control.
        if (const auto arrangement = shown_arrangement()) mixers.push_back(*arrangement);
        for (const auto& mixer : mixers) {
            if (auto found = first_in(children_named(mixer, Group, spot_.track), 1, control_hit(name))) return found;
        }
        return std::nullopt;
    }

    std::optional<Hit> pane(std::string_view name) const {
        const auto found = std::ranges::find_if(top_, [&](const Hit& hit) { return hit.is(Group, name); });
        if (found == top_.end()) return std::nullopt;
        return *found;
    }

    std::optional<Hit> shown_arrangement() const {
        return view_ == View::Arrangement ? pane(arrangement_name) : std::nullopt;
    }

    // Returns a copy, which on_strip extends without touching top_. The Arrangement is left out in
    // every view; a caller that wants it asks shown_arrangement.
    std::vector<Hit> other_panes() const {
        auto others = top_;
        std::erase_if(others, [](const Hit& hit) { return hit.type() != Group || hit.name == arrangement_name; });
        return others;
    }

    std::vector<Hit> children_named(const Hit& parent, ControlType type, std::string_view name) const {
        auto children = hits_under(panes_, parent.path, parent.visible);
        std::erase_if(children, [&](const Hit& hit) { return !hit.is(type, name); });
        return children;
    }

    std::optional<Hit> one_in(const std::optional<Hit>& start, int depth, const HitTest& test) const {
        return start ? one_hit(panes_, *start, depth, test) : std::nullopt;
    }

    // The order of the starts is their priority: the first that yields a hit ends the search.
    std::optional<Hit> first_in(const std::vector<Hit>& starts, int depth, const HitTest& test) const {
        for (const auto& start : starts) {
            if (auto found = one_hit(panes_, start, depth, test)) return found;
        }
        return std::nullopt;
    }

    const Panes& panes_;
    const Spot& spot_;
    View view_;

    /// What shows of the pane container's children.
    std::vector<Hit> top_;
};

}  // namespace

std::optional<Hit> find_spot(const Panes& panes, const Spot& spot, View view, const Rect& window) {
    // std::visit needs an overload for each alternative of What, so a new kind of spot does not
    // compile until Finder can handle it.
    return std::visit(Finder(panes, spot, view, window), spot.what);
}

}  // namespace vendarilo::overlay
