#include "collab/sounds/sharing.hpp"
#include "collab/sounds/using.hpp"
#include "shell/commands.hpp"

namespace vendarilo::commands {

void add_sound_commands(Shell& shell) {
    namespace sounds = collab::sounds;
    auto& collab = shell.collab;
    const auto project = arg::id("projectId");
    const auto track = arg::text("track");

    shell.router.async("collab_sound_share", takes(project, track),
                       [&](const auto&... given) { return empty_object_after(sounds::share(collab, given...)); });
    shell.router.async("collab_sound_use", takes(project, track, arg::flag("on")),
                       [&](const auto&... given) { return empty_object_after(sounds::choose(collab, given...)); });
    shell.router.async("collab_sound_stop", takes(project, track),
                       [&](const auto&... given) { return empty_object_after(sounds::stop(collab, given...)); });
}

}  // namespace vendarilo::commands
