/*
 * Makes stamps from strictly rising times, checks ids against a narrow alphabet, and compares
 * paths by a normalised key.
 */
#include "collab/store/util.hpp"

#include <algorithm>

namespace vendarilo::collab::util {

std::string new_stamp(App& app) {
    const auto last = app.LAST.lock();
    WallTime time(std::chrono::milliseconds(unix_millis(app.clock.wall_time())));
    // Keeps the times rising even when the clock stands still or goes back: after 1000 ms, a clock
    // at 990 ms gives 1001 ms.
    if (*last) time = std::max<WallTime>(time, **last + 1ms);
    *last = time;

    auto stamp = iso(time);
    std::erase_if(stamp, [](char c) { return c == '-' || c == ':'; });
    return stamp;
}

bool is_id(std::string_view text) {
    return !text.empty() && text.size() <= 64 &&
           std::all_of(text.begin(), text.end(), [](char c) { return is_ascii_alphanumeric(c) || c == '-'; });
}

Result<std::string> check_id(std::string_view id) {
    if (!is_id(id)) return fail("That id is not valid.");
    return std::string(id);
}

std::string path_key(const Path& path) { return utf8_lossy(without_trailing(path.native(), '/')); }

bool same_path(const Path& a, const Path& b) { return path_key(a) == path_key(b); }

}  // namespace vendarilo::collab::util
