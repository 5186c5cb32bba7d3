/*
 * Recognises Live by the prefix of the front application's bundle identifier.
 */
#include "host/front_live.hpp"

namespace vendarilo {

std::optional<std::int32_t> live_in_front(Workspace& workspace) {
    const auto front = workspace.frontmost_application();
    if (!front || !front->bundle_identifier.starts_with(live_bundle_identifier)) return std::nullopt;

    const auto edition = std::string_view(front->bundle_identifier).substr(live_bundle_identifier.size());
    // "com.ableton.live" and "com.ableton.live.x" pass; "com.ableton.lively" does not.
    if (!edition.empty() && !edition.starts_with('.')) return std::nullopt;
    return front->process_id;
}

}  // namespace vendarilo
