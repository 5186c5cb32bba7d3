/*
 * Registers the three commands that share, choose and stop a project's sound, each passing its
 * arguments on to the collab code and answering through `empty_object_after`.
 */
#include "collab/sounds/sharing.hpp"
#include "collab/sounds/using.hpp"
#include "shell/commands.hpp"

namespace vendarilo {

void add_sound_commands(Shell& shell) {
    namespace sounds = collab::sounds;
    // A reference to the shell's own member, so a handler that captures it can still run after
    // this function has returned.
    auto& collab = shell.collab;
    const auto project = id_argument("projectId");
    const auto track = text_argument("track");

    shell.router.async("collab_sound_share", takes(project, track),
                       [&](const auto&... given) { return empty_object_after(sounds::share(collab, given...)); });
    shell.router.async("collab_sound_use", takes(project, track, flag_argument("on")),
                       [&](const auto&... given) { return empty_object_after(sounds::choose(collab, given...)); });
    shell.router.async("collab_sound_stop", takes(project, track),
                       [&](const auto&... given) { return empty_object_after(sounds::stop(collab, given...)); });
}

}  // namespace vendarilo
