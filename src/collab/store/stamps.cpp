/*
 * Makes time stamps that grow by at least a millisecond, keeping the last one locked throughout: a
 * second call at .005 gives .006.
 */
#include "collab/store/stamps.hpp"

#include <algorithm>

namespace vendarilo::collab {

std::string new_stamp(App& app) {
    const auto last = app.LAST.lock();
    // Whole milliseconds are compared, since the text shows nothing finer.
    WallTime time(std::chrono::milliseconds(unix_millis(app.clock.wall_time())));
    if (*last) time = std::max<WallTime>(time, **last + 1ms);
    *last = time;

    auto stamp = iso(time);
    std::erase_if(stamp, [](char c) { return c == '-' || c == ':'; });
    return stamp;
}

}  // namespace vendarilo::collab
