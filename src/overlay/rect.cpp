/*
 * Does the arithmetic that turns screen positions into fractions to send, and fractions back into
 * positions. Edges and areas are computed in 64 bits and fractions in floating point, so extreme
 * or inverted rectangles give a defined result.
 */
#include "overlay/rect.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vendarilo::overlay {
namespace {

double fraction(double position, double start, double length) {
    // A point at 150 in a span that starts at 100 and is 300 long gives 0.167. A span shorter than
    // 1 gives 0, which also avoids dividing by zero.
    return length < 1 ? 0 : round3(std::clamp((position - start) / length, 0.0, 1.0));
}

double clamped(double position, double start, double length) {
    // A negative length counts as 0, because std::clamp needs its lower bound not to exceed the
    // upper.
    return std::clamp(position, start, start + std::max(length, 0.0));
}

}  // namespace

std::uint64_t Rect::area() const {
    return empty() ? 0 : static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
}

std::optional<Rect> Rect::intersection(const Rect& other) const {
    const auto left = std::max(x, other.x);
    const auto top = std::max(y, other.y);
    const auto shared_width = std::min(right(), other.right()) - left;
    const auto shared_height = std::min(bottom(), other.bottom()) - top;
    if (shared_width < 1 || shared_height < 1) return std::nullopt;
    // The casts lose nothing, since the shared part is no larger than either rectangle.
    return Rect{left, top, static_cast<std::int32_t>(shared_width), static_cast<std::int32_t>(shared_height)};
}

bool Rect::shows_in(const Rect& clip) const {
    const auto visible = intersection(clip);
    return visible && static_cast<double>(visible->area()) >= 0.6 * static_cast<double>(area());
}

std::int32_t rounded(double value) {
    using Limits = std::numeric_limits<std::int32_t>;
    if (std::isnan(value)) return 0;
    // Limited before the cast, which is undefined for values that do not fit: 3e9 becomes
    // 2147483647.
    return static_cast<std::int32_t>(std::clamp<double>(std::round(value), Limits::min(), Limits::max()));
}

Rect rounded(ScreenPoint position, ScreenSize size) {
    return {rounded(position.x), rounded(position.y), rounded(size.width), rounded(size.height)};
}

double round3(double value) { return std::round(value * 1000) / 1000; }

double fraction_across(const Rect& rect, Point point) { return fraction(point.x, rect.x, rect.width); }
double fraction_down(const Rect& rect, Point point) { return fraction(point.y, rect.y, rect.height); }

ScreenPoint point_at(const Rect& rect, double across, double down) {
    return {rect.x + across * rect.width, rect.y + down * rect.height};
}

ScreenPoint clamped(ScreenPoint point, const Rect& range) {
    return {clamped(point.x, range.x, range.width), clamped(point.y, range.y, range.height)};
}

}  // namespace vendarilo::overlay
