/*
 * Finds Live's main window for a frame and tells whether a point on it is uncovered. look takes
 * the process in front and, when trusted, attaches a reader to it, whose walker supplies the
 * window and its panes; without a reader, the system's window list supplies a bare rectangle. The
 * reader is kept between calls and replaced when another Live process comes to the front.
 * is_uncovered_at goes by the window list in either case.
 */
#include "overlay/live_window.hpp"

#include <algorithm>
#include <cstdlib>

#include <unistd.h>

#include "host/front_live.hpp"

namespace vendarilo::overlay {
namespace {

constexpr std::int32_t normal_layer = 0;

struct OnScreen {
    std::int32_t process_id = 0;
    std::int32_t layer = 0;
    Rect rect;
};

/// Front to back, without this application's own windows: the overlay itself covers all of Live.
std::vector<OnScreen> on_screen(Workspace& workspace) {
    const auto own_process_id = getpid();
    std::vector<OnScreen> windows;
    for (const auto& [owner, listed_layer, bounds] : workspace.windows_on_screen()) {
        // A window listed without a layer counts as a normal one. Higher layers are kept, since
        // they can cover Live.
        const auto layer = listed_layer.value_or(normal_layer);
        if (!owner || owner == own_process_id || layer < normal_layer || !bounds) continue;
        windows.push_back({*owner, layer, rounded(bounds->position, bounds->size)});
    }
    return windows;
}

std::optional<LiveWindow> from_window_list(Workspace& workspace, std::int32_t process_id) {
    std::optional<LiveWindow> largest;
    for (const auto& window : on_screen(workspace)) {
        if (window.process_id != process_id || window.layer != normal_layer) continue;
        if (!largest || window.rect.area() >= largest->rect.area()) largest = LiveWindow{process_id, window.rect};
    }
    return largest;
}

/// Accessibility and the window list round a frame differently.
bool is_about_the_same(const Rect& one, const Rect& other) {
    const auto near = [](std::int64_t a, std::int64_t b) { return std::abs(a - b) <= 2; };
    return near(one.x, other.x) && near(one.y, other.y) && near(one.width, other.width) &&
           near(one.height, other.height);
}

}  // namespace

std::optional<LiveWindow> WindowTracker::look(bool trusted) {
    const auto process_id = live_in_front(app_.workspace);
    if (!process_id) return std::nullopt;
    if (trusted) attach_to(*process_id);
    return reader_ ? from_tree() : from_window_list(app_.workspace, *process_id);
}

void WindowTracker::attach_to(std::int32_t process_id) {
    if (reader_ && reader_->source->process_id() == process_id) return;
    // Dropped first, so that a process without an element does not leave the previous one's reader
    // in use.
    reader_.reset();
    if (auto source = Ax::of_process(app_.accessibility, process_id)) {
        // Moving the pointer into the reader leaves the Ax where it is, so the object given to the
        // walker stays in place.
        Walker walker(*source, app_.clock);
        reader_.emplace(Reader{std::move(source), std::move(walker)});
    }
}

void WindowTracker::follow_main_window() {
    auto& [source, walker, window_read_at] = *reader_;
    // While a window is held, it is looked up again once a second at most; without one, on each
    // call.
    if (walker.window() && app_.clock.now() - window_read_at < 1s) return;

    auto window = source->main_window();
    window_read_at = app_.clock.now();
    if (!window || !walker.window() || !window->is_same(*walker.window())) walker.reset(std::move(window));
}

std::optional<LiveWindow> WindowTracker::from_tree() {
    auto& walker = reader_->walker;
    walker.forget_levels_older_than(10s);
    follow_main_window();

    const auto rect = walker.window() ? reader_->source->rect(*walker.window()) : std::nullopt;
    if (!rect || rect->empty()) return std::nullopt;
    return LiveWindow{reader_->source->process_id(), *rect, &walker, Panes(walker).panes()};
}

bool is_uncovered_at(Workspace& workspace, const LiveWindow& window, Point point) {
    const auto windows = on_screen(workspace);
    // The list runs front to back, so the first window containing the point is the one on top. The
    // process alone does not settle it, as another window of the same process may be on top, hence
    // the comparison of frames.
    const auto top = std::ranges::find_if(windows, [&](const OnScreen& other) { return other.rect.contains(point); });
    return top != windows.end() && top->process_id == window.process_id && is_about_the_same(top->rect, window.rect);
}

}  // namespace vendarilo::overlay
