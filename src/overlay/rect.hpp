#pragma once

#include <cstdint>
#include <optional>

#include "host/desktop.hpp"

namespace vendarilo::overlay {

/// Whole points on the screen, from the top left of the main display.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const Point&) const = default;
};

/// In the space of `Point`. It may be empty or inverted; no operation overflows, whatever the numbers.
struct Rect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    std::int64_t right() const { return std::int64_t{x} + width; }
    std::int64_t bottom() const { return std::int64_t{y} + height; }

    bool empty() const { return width < 1 || height < 1; }
    std::uint64_t area() const;

    bool spans_height(std::int32_t at) const { return y <= at && at < bottom(); }
    bool contains(Point point) const { return x <= point.x && point.x < right() && spans_height(point.y); }

    /// Nothing when they share no point.
    std::optional<Rect> intersection(const Rect& other) const;

    /// At least 60 % of it lies inside the clip.
    bool shows_in(const Rect& clip) const;

    bool operator==(const Rect&) const = default;
};

/// The nearest whole number that fits, halves away from zero; 0 for what is not a number.
std::int32_t rounded(double value);
Rect rounded(ScreenPoint position, ScreenSize size);

/// To three decimals, halves away from zero.
double round3(double value);

/// How far the point lies across or down the rectangle, as it is sent to others: from 0 to 1 with three decimals.
double fraction_across(const Rect& rect, Point point);
double fraction_down(const Rect& rect, Point point);

/// The way back from fractions to the screen.
ScreenPoint point_at(const Rect& rect, double across, double down);

/// The nearest point inside the rectangle or on its edge.
ScreenPoint clamped(ScreenPoint point, const Rect& range);

}  // namespace vendarilo::overlay
