/*
 * Has the connected script run its checks and turns the items into the page's record, stopping
 * early if the script is not usable.
 */
#include "collab/live_session/check.hpp"

#include <algorithm>

#include "collab/live_session/script_version.hpp"

namespace vendarilo::collab::live_session {

Result<LiveCheck> collab_live_check(Collab& collab) {
    const auto link = collab.live.snapshot();
    TRY(require_usable_script(link));

    auto items = TRY(collab.live.run_check(30s));
    // Judged before "done" is taken out below, so a "done" item that did not pass still fails the
    // whole check, although the page is not shown it.
    const bool all_passed =
        std::ranges::all_of(items, [](const live_link::CheckItem& item) { return item.ok == true; });
    std::erase_if(items, [](const live_link::CheckItem& item) { return item.name == "done"; });
    return LiveCheck{.app = collab.app.config.version,
                     .checks = std::move(items),
                     .live = link.live_version,
                     .ok = all_passed,
                     .script = link.script_version};
}

}  // namespace vendarilo::collab::live_session
