/*
 * Two commands for the page: one looks up the project's session to tell the share flow whether
 * work is live, the other runs the file chooser and checks the path it returns.
 */
#include "collab/command_bodies.hpp"

#include "collab/flows/share.hpp"
#include "host/folders.hpp"

namespace vendarilo::collab {

Result<flows::ShareAnswer> collab_save_version(Collab& collab, const std::string& project_id, std::string_view note,
                                               bool sure) {
    const auto session = current_session(collab, project_id);
    // Without a session the share runs as not live.
    const bool live = session && session->is_live();
    return flows::share_on(collab, project_id, note, live, {sure ? flows::ShareMode::Sure : flows::ShareMode::Ask});
}

Result<std::optional<flows::ChosenSet>> collab_choose_set(App& app) {
    const auto chosen =
        app.dialogs.choose_file("Choose an Ableton Live set", {"Ableton Live set", "als"}, chooser_start(app));
    // Cancelling is a success without a value, which keeps it apart from a failure.
    if (!chosen) return std::nullopt;
    // The page hands the path back as text, which must name the same file.
    if (!is_utf8(chosen->native())) return fail("Something went wrong. Try again.");
    return flows::ChosenSet{chosen->native()};
}

}  // namespace vendarilo::collab
