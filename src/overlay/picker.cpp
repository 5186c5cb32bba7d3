/*
 * Turns the followed person's targets into at most one outline. Picker keeps the last search,
 * misses included, and repeats it when the targets change or the search has aged. The targets are
 * then tried in order until one shows.
 */
#include "overlay/picker.hpp"

#include "overlay/landing.hpp"
#include "overlay/select.hpp"

namespace vendarilo::overlay {
namespace {

std::optional<Rect> locate(const Target& target, View view, const LiveWindow& window) {
    if (const auto* const path = std::get_if<Steps>(&target)) return find_rect(*window.walker, *path, window.rect);

    const Panes panes(*window.walker);
    const auto found = find_spot(panes, std::get<Spot>(target), view, window.rect);
    if (!found) return std::nullopt;

    // It was found in the cache, and may have scrolled since.
    const auto rect = panes.rect_now(found->path);
    return rect && rect->shows_in(found->clip) ? rect : std::nullopt;
}

std::optional<Rect> first_outline(const std::vector<Target>& targets, View view, const LiveWindow& window) {
    for (const auto& target : targets) {
        const auto rect = locate(target, view, window);
        // Cut to the window first, then moved to its corner: a target at x 90 and 40 wide, in a
        // window at x 100, comes out at x 0 and 30 wide.
        if (const auto shown = rect ? rect->intersection(window.rect) : std::nullopt) {
            return Rect{shown->x - window.rect.x, shown->y - window.rect.y, shown->width, shown->height};
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<Pick> Picker::picks(const std::optional<Followed>& followed, View view, const LiveWindow& window) {
    if (!followed || !window.walker) {
        forget();
        return {};
    }

    const auto& [person, targets] = *followed;
    if (!last_ || last_->targets != targets || clock_.now() - last_->at >= 250ms) {
        // Braces evaluate from left to right, so the time is taken after the search, and a slow
        // search does not use up the wait before the next one.
        last_ = Searched{targets, first_outline(targets, view, window), clock_.now()};
    }
    if (!last_->outline) return {};
    const auto [x, y, width, height] = *last_->outline;
    return {Pick{person.peer, person.name, person.color, {x, y, width, height}}};
}

}  // namespace vendarilo::overlay
