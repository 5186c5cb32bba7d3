#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "host/app.hpp"
#include "overlay/ax.hpp"
#include "overlay/panes.hpp"

namespace vendarilo::overlay {

/// Live's main window as one frame finds it.
struct LiveWindow {
    std::int32_t process_id = 0;
    Rect rect;

    /// Null and empty without the Accessibility permission. The walker serves until the tracker is next called.
    Walker* walker = nullptr;
    std::vector<Pane> panes;
};

/// Keeps track of Live's main window from frame to frame.
class WindowTracker {
public:
    explicit WindowTracker(App& app) : app_(app) {}

    /// Nothing unless Live is in front and has a window. Without trust, that is its largest in the window list.
    std::optional<LiveWindow> look(bool trusted);

    /// Lets go of Live's elements.
    void drop_walker() { reader_.reset(); }

private:
    struct Reader {
        std::unique_ptr<Ax> source;
        Walker walker;
        Instant window_read_at;
    };

    void attach_to(std::int32_t process_id);
    void follow_main_window();
    std::optional<LiveWindow> from_tree();

    App& app_;
    std::optional<Reader> reader_;
};

/// Whether the point is over that very window, with no menu, plug-in window or other application in between.
bool is_uncovered_at(Workspace& workspace, const LiveWindow& window, Point point);

}  // namespace vendarilo::overlay
