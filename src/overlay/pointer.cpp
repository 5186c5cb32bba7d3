/*
 * Builds the pointer object that is sent to others and reads the ones that come in. On the way
 * out, Mouse works out the window and pane fractions, its place is filled in separately, and
 * pointer() writes whichever parts there are. On the way in, read_pointer() reads the same three
 * parts independently, so a malformed one does not spoil the rest. The writing and reading helpers
 * mirror each other, and a change to one needs the same change in the other.
 */
#include "overlay/pointer.hpp"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>
#include <utility>

#include "overlay/whole_numbers.hpp"

namespace vendarilo::overlay {
namespace {

/// The bar travels as one more step, of this type, with the number as its name.
constexpr ControlType bar_step{0};

/// The shortest decimal text that reads back as the same number, written out in full: 1e+16 is written with its
/// sixteen zeros, and 3.0 as "3".
std::string bar_text(double bar) {
    const auto shortest = fmt::format("{}", bar);
    const auto exponent_at = shortest.find('e');
    if (exponent_at == std::string::npos) return shortest;

    const bool negative = shortest.starts_with('-');
    auto digits = shortest.substr(negative ? 1 : 0, exponent_at - (negative ? 1 : 0));
    const auto point = digits.find('.');
    const auto whole_digits = static_cast<long>(point == std::string::npos ? digits.size() : point);
    if (point != std::string::npos) digits.erase(point, 1);

    // Where the decimal point falls, counted from the first digit. For 1.5e-05 the digits are "15"
    // and the point is at 1 - 5 = -4, which gives "0.", four zeros and "15". For 1.25e+16 it is at
    // 17, so "125" gets 14 zeros.
    const auto point_at = whole_digits + std::stol(shortest.substr(exponent_at + 1));
    const auto length = static_cast<long>(digits.size());
    std::string text = negative ? "-" : "";
    if (point_at <= 0) {
        text += "0." + std::string(static_cast<std::size_t>(-point_at), '0') + digits;
    } else if (point_at >= length) {
        text += digits + std::string(static_cast<std::size_t>(point_at - length), '0');
    } else {
        text += digits.substr(0, static_cast<std::size_t>(point_at)) + "." +
                digits.substr(static_cast<std::size_t>(point_at));
    }
    return text;
}

bool is_pane_name(std::string_view name) { return !name.empty() && name.size() <= 48; }

Json written_steps(const Place& place) {
    auto path = place.path;
    // The bar counts as a step, and read_place() refuses a path longer than the limit. With a full
    // path the bar is therefore dropped and the element kept.
    if (place.bar && path.size() < longest_path) path.push_back({bar_step, bar_text(*place.bar), 0});

    auto steps = Json::array();
    for (const auto& step : path) {
        steps.push_back(Json::array({static_cast<std::int32_t>(step.type), step.name, step.index}));
    }
    return steps;
}

std::optional<Step> read_step(const Json& step) {
    const auto type = signed_whole(element(step, 0));
    auto name = text_of(element(step, 1));
    const auto index = unsigned_whole(element(step, 2));
    if (elements(step).size() != 3 || !type || !name || !index) return std::nullopt;
    // Checked before the casts, which would otherwise turn a number too large into some other type
    // or index.
    if (!std::in_range<std::int32_t>(*type) || !std::in_range<std::uint32_t>(*index)) return std::nullopt;
    return Step{static_cast<ControlType>(*type), *std::move(name), static_cast<std::uint32_t>(*index)};
}

std::optional<double> read_bar(const std::string& text) {
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    double bar = 0;
    // The whole text has to be the number: a leading space fails because blanks are not skipped,
    // and "3.5x" fails because reading stops before the end.
    if (!(stream >> std::noskipws >> bar) || !stream.eof() || !std::isfinite(bar)) return std::nullopt;
    return bar;
}

std::optional<Fractions> read_fractions(const Json& ptr, std::string_view x_key, std::string_view y_key) {
    const auto x = number_of(member(ptr, x_key));
    const auto y = number_of(member(ptr, y_key));
    if (!x || !y) return std::nullopt;
    // Numbers out of range are pulled to the nearest edge rather than refused, so 1.7 counts as 1.
    return Fractions{std::clamp(*x, 0.0, 1.0), std::clamp(*y, 0.0, 1.0)};
}

std::optional<Place> read_place(const Json& ptr) {
    const auto& steps = elements(member(ptr, "at"));
    const auto inside = read_fractions(ptr, "x", "y");
    if (!inside || steps.empty() || steps.size() > longest_path) return std::nullopt;

    Place place{.x = inside->x, .y = inside->y};
    for (const auto& written : steps) {
        auto step = read_step(written);
        if (!step) return std::nullopt;
        place.path.push_back(*std::move(step));
    }
    // Only the last step can be the bar. If its number cannot be read, the place stays valid
    // without a bar; if it was the sole step, no element is left and the place is refused.
    if (place.path.back().type == bar_step) {
        place.bar = read_bar(place.path.back().name);
        place.path.pop_back();
    }
    if (place.path.empty()) return std::nullopt;
    return place;
}

std::optional<InPane> read_pane(const Json& ptr) {
    const auto name = text_of(member(ptr, "pane"));
    const auto inside = read_fractions(ptr, "px", "py");
    if (!name || !is_pane_name(*name) || !inside) return std::nullopt;
    return InPane{*name, *inside};
}

Fractions fractions_in(const Rect& rect, Point point) {
    return {fraction_across(rect, point), fraction_down(rect, point)};
}

}  // namespace

Mouse::Mouse(Point position, const Rect& window_rect, const std::vector<Pane>& panes)
    : window(fractions_in(window_rect, position)) {
    const Pane* smallest = nullptr;
    for (const auto& candidate : panes) {
        if (!is_pane_name(candidate.name) || !candidate.rect.contains(position)) continue;
        // Of panes with equal areas, the first in the list is kept.
        if (!smallest || candidate.rect.area() < smallest->rect.area()) smallest = &candidate;
    }
    if (smallest) pane = InPane{smallest->name, fractions_in(smallest->rect, position)};
}

Json pointer(const std::optional<Mouse>& mouse, bool down) {
    // This is the whole message when the mouse is not over Live. It has no window fractions, no
    // steps and no pane, so read_pointer() returns nothing for it and the peer is no longer shown
    // as pointing.
    Json ptr{{"at", nullptr}, {"down", false}, {"x", 0}, {"y", 0}};
    if (!mouse) return ptr;

    ptr["down"] = down;
    ptr["wx"] = mouse->window.x;
    ptr["wy"] = mouse->window.y;
    const auto& place = mouse->place;
    if (place) {
        ptr["at"] = written_steps(*place);
        ptr["x"] = place->x;
        ptr["y"] = place->y;
    }
    if (const auto& pane = mouse->pane) {
        ptr["pane"] = pane->name;
        // Over the lane, this is the fraction across the lane instead of the pane. Theirs::spot()
        // uses it to place the pointer beside a track when the bar cannot be matched.
        ptr["px"] = place && place->lane_fraction ? *place->lane_fraction : pane->at.x;
        ptr["py"] = pane->at.y;
    }
    return ptr;
}

std::optional<Theirs> read_pointer(const Json& ptr) {
    Theirs theirs{.window = read_fractions(ptr, "wx", "wy"),
                  .place = read_place(ptr),
                  .pane = read_pane(ptr),
                  .down = flag_of(member(ptr, "down")).value_or(false)};
    // A pressed button alone is not enough, as it does not say where the pointer is.
    if (!theirs.window && !theirs.place && !theirs.pane) return std::nullopt;
    return theirs;
}

}  // namespace vendarilo::overlay
