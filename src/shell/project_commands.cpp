/*
 * Registers the page's project commands, each tying a name and its declared arguments to a flow.
 * The router reads the arguments in the order of the declarations and passes them to the body in
 * that order, so the two lists must agree in number, order and type. Bodies refer to `collab`
 * without owning it, so it has to outlive their calls. All but `collab_live` and `set_panel_mode`
 * run off the main thread, where several may use `collab` at once.
 */
#include "collab/command_bodies.hpp"
#include "collab/flows/create.hpp"
#include "collab/flows/get_changes.hpp"
#include "collab/flows/kept_copies.hpp"
#include "collab/flows/local.hpp"
#include "collab/flows/open.hpp"
#include "collab/flows/resolve.hpp"
#include "collab/flows/reviews.hpp"
#include "collab/flows/share.hpp"
#include "collab/flows/undo.hpp"
#include "collab/panel_mode.hpp"
#include "shell/commands.hpp"

namespace vendarilo {
namespace {

using collab::Collab;
namespace flows = collab::flows;

using Text = const std::string&;
using Note = const std::optional<std::string>&;
using Consent = std::optional<bool>;

// Shared by the commands below, so that all of them read the same `projectId` and `note` keys.
constexpr auto project = id_argument("projectId");
constexpr auto optional_note = optional_text_argument("note");

/// The body of a command whose flow takes the page's arguments as they are.
template <class Flow>
auto run(Collab& collab, Flow flow) {
    // The flow is copied because the body outlives this call. Optional arguments arrive still
    // optional, so a flow that wants a plain value needs a lambda of its own to supply the
    // default.
    return [&collab, flow](const auto&... arguments) { return flow(collab, arguments...); };
}

void add_opening(Router& router, Collab& collab) {
    router.async("collab_local", takes(project), run(collab, flows::local_info));
    router.async("collab_choose_set", [&] { return collab::collab_choose_set(collab.app); });
    router.async("collab_create",
                 takes(text_argument("setPath"), text_argument("name"), optional_flag_argument("confirm")),
                 [&](Text set, Text name, Consent confirm) {
                     // A missing `confirm` counts as false, so the flow sees a confirmation only
                     // when the page sent one.
                     return flows::create(collab, set, name, confirm.value_or(false));
                 });
    router.async("collab_open", takes(project, optional_flag_argument("confirm")),
                 [&](Text id, Consent confirm) { return flows::open(collab, id, confirm.value_or(false)); });
    router.async("collab_open_my_set", takes(project),
                 [&](Text id) { return empty_object_after(flows::open_my_set(collab, id)); });
    router.async("collab_open_version", takes(project, id_argument("versionId")), run(collab, flows::open_version));
    router.async("collab_kept_list", takes(project), run(collab, flows::kept_list));
    router.async("collab_kept_open", takes(project, text_argument("id")), run(collab, flows::kept_open));
}

void add_sharing(Router& router, Collab& collab) {
    router.async("collab_share", takes(project, optional_note), [&](Text id, Note note) {
        // The page chooses just the project and the note. The live flag and the share mode are
        // fixed here, and a missing note becomes empty text.
        return flows::share_on(collab, id, note.value_or(""), /*live=*/false, {flows::ShareMode::Plain});
    });
    router.async("collab_save_version", takes(project, optional_note, optional_flag_argument("sure")),
                 [&](Text id, Note note, Consent sure) {
                     return collab::collab_save_version(collab, id, note.value_or(""), sure.value_or(false));
                 });
}

void add_merging(Router& router, Collab& collab) {
    router.async("collab_get_changes", takes(project), run(collab, flows::get_changes));
    router.async("collab_resolve", takes(project, text_argument("mergeId"), json_argument("choices")),
                 run(collab, flows::resolve));
    // Takes the project alone, so the page cannot say which merge to undo; that is left to the
    // flow.
    router.async("collab_undo_merge", takes(project),
                 [&](Text id) { return empty_object_after(flows::undo_merge(collab, id)); });
}

void add_reviewing(Router& router, Collab& collab) {
    router.async("collab_send_for_review", takes(project, optional_note),
                 [&](Text id, Note note) { return flows::send_for_review(collab, id, note.value_or("")); });
    router.async("collab_review_open", takes(project, id_argument("reviewId")), run(collab, flows::review_open));
    router.async(
        "collab_review_accept", takes(project, text_argument("reviewId"), optional_note),
        [&](Text id, Text review, Note note) { return flows::review_accept(collab, id, review, note.value_or("")); });
    router.async("collab_review_close", takes(project, text_argument("reviewId")),
                 [&](Text id, Text review) { return empty_object_after(flows::review_close(collab, id, review)); });
}

}  // namespace

void add_project_commands(Shell& shell) {
    auto& router = shell.router;
    auto& collab = shell.collab;
    add_opening(router, collab);
    add_sharing(router, collab);
    add_merging(router, collab);
    add_reviewing(router, collab);
    // Both commands below answer inside `Router::handle` and take no turn, so the page gets its
    // reply even while 64 of its other calls are running.
    router.sync("collab_live", [&] { return collab.live.snapshot(); });
    // Unlike `confirm` and `sure`, `on` is not declared optional, and no default is supplied for
    // it.
    router.sync("set_panel_mode", takes(flag_argument("on")),
                [&](bool on) { return empty_object_after(collab::set_panel_mode(collab, on)); });
}

}  // namespace vendarilo
