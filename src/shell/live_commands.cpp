/*
 * Connects the page's live-session and autosave commands to the collab code. Each handler unpacks
 * its arguments, calls one function there and returns its answer, or {} where the work yields no
 * value.
 */
#include "collab/autosave/autosave.hpp"
#include "collab/live_session/check.hpp"
#include "collab/live_session/ending.hpp"
#include "collab/live_session/join.hpp"
#include "collab/live_session/running.hpp"
#include "shell/commands.hpp"

namespace vendarilo {

namespace autosave = collab::autosave;
namespace live_session = collab::live_session;

void add_live_commands(Shell& shell) {
    auto& router = shell.router;
    // A reference to the shell's own member, so the handlers, which run long after this function
    // has returned, may capture it. The shell must outlive them.
    auto& collab = shell.collab;
    const auto project = id_argument("projectId");

    router.shared("collab_live_check", [&] { return live_session::collab_live_check(collab); });
    router.async("collab_live_join", takes(project, optional_flag_argument("switch"), optional_flag_argument("keep")),
                 [&](const std::string& id, std::optional<bool> to_switch, std::optional<bool> to_keep) {
                     // A flag that the page leaves out counts as false, so a plain join asks
                     // neither to switch nor to keep.
                     return live_session::join(collab, id, {to_switch.value_or(false), to_keep.value_or(false)});
                 });
    router.async("collab_live_leave", takes(project), [&](const std::string& id) {
        // Whatever the leaving finds, the page gets {}; unlike the pointers and follow commands,
        // this one reports no failure.
        live_session::leave(collab, id);
        return Json::object();
    });
    router.sync("collab_live_session", takes(project),
                [&](const std::string& id) { return collab::current_session(collab, id); });
    router.async("collab_live_pointers", takes(flag_argument("on")),
                 [&](bool on) { return empty_object_after(live_session::set_pointers(collab, on)); });
    router.async("collab_live_follow", takes(project, optional_text_argument("peer")),
                 [&](const std::string& id, const std::optional<std::string>& peer) {
                     // The peer may be left out, and is then passed on as empty rather than
                     // refused.
                     return empty_object_after(live_session::follow(collab, id, peer));
                 });

    router.sync("set_autosave", takes(flag_argument("on")),
                [&](bool on) { return autosave::set_autosave(shell.app, on); });
    router.sync("autosave_status", [&] { return autosave::autosave_status(shell.app); });
}

}  // namespace vendarilo
