/*
 * Lists the kept copies of a project's set for the page, and brings one back by its id and opens
 * it. Listing takes no lock, while bringing back does, as it writes into the project's folder.
 */
#include "collab/flows/kept_copies.hpp"

#include <algorithm>

#include "collab/flows/local.hpp"
#include "collab/kept/kept.hpp"

namespace vendarilo::collab::flows {
namespace {

constexpr std::size_t most_copies_listed = 30;
constexpr std::string_view not_here = "This project is not on this computer.";

// A kept copy has its own set name, which can differ from the project's current one. An unknown id
// gets the current name, and it is left to `bring_back` to deal with that id.
std::string set_name_of(const LocalCopy& project, const std::string& id) {
    const auto copies = kept::all(project.folder, project.state.set_name);
    const auto copy = std::ranges::find(copies, id, &kept::Kept::id);
    return copy == copies.end() ? project.state.set_name : copy->set_name;
}

}  // namespace

KeptList kept_list(Collab& collab, const std::string& project_id) {
    const auto project = local(collab, project_id);
    auto copies = project ? kept::all(project->folder, project->state.set_name) : std::vector<kept::Kept>();
    const auto count = copies.size();
    // With 42 copies, 30 are listed and `more` is 12; with 12, the minimum keeps `resize` from
    // adding empty entries, and `more` is 0.
    copies.resize(std::min(count, most_copies_listed));
    return {.copies = {copies}, .more = count - copies.size()};
}

Result<KeptOpened> kept_open(Collab& collab, const std::string& project_id, const std::string& id) {
    const auto project = local(collab, project_id);
    if (!project) return fail(not_here);
    const auto held = collab.project_lock(project_id, project->folder);
    if (!held) return fail(not_here);

    const auto set = TRY(kept::bring_back(project->folder, id, set_name_of(*project, id)));
    const auto opened = live_link::open_in_live(collab.live, project_id, set);
    // Live failing to open the set is reported in the answer, not as an error, because the copy
    // has already been brought back.
    return KeptOpened{.opened = opened.has_value(), .set_name = path_text(set.filename())};
}

}  // namespace vendarilo::collab::flows
