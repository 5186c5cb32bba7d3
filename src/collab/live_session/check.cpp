#include "collab/live_session/check.hpp"

#include <algorithm>

#include "collab/live_session/script_version.hpp"

namespace vendarilo::collab::live_session {

Result<Json> collab_live_check(Collab& collab) {
    const auto link = collab.live.snapshot();
    TRY(require_usable_script(link));

    auto items = TRY(collab.live.run_check(30s));
    const bool all_passed = std::ranges::all_of(items, [](const Json& item) { return member(item, "ok") == true; });
    std::erase_if(items, [](const Json& item) { return member(item, "name") == "done"; });
    return Json{{"app", collab.app.config.version},
                {"checks", items},
                {"live", as_json(link.live_version)},
                {"ok", all_passed},
                {"platform", "macos"},
                {"script", as_json(link.script_version)}};
}

}  // namespace vendarilo::collab::live_session
