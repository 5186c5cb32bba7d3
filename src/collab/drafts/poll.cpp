#include "collab/drafts/poll.hpp"

#include "base/real_path.hpp"
#include "collab/service/api.hpp"
#include "collab/store/registry.hpp"

namespace vendarilo::collab::drafts {
namespace {

/// Tells the page the project's status, and answers whether main has moved on from the copy's base; nothing when the
/// service did not answer.
std::optional<bool> report_status(const Api& api, const std::string& project_id, const State& state) {
    const auto status = api.get<api::Status>(api::project_path(project_id, "/status"));
    if (!status) return std::nullopt;

    const bool behind = status->head && status->head->id != state.base_version_id;
    api.app().emit("collab://status", Json{{"baseNumber", state.base_number},
                                           {"baseVersionId", state.base_version_id},
                                           {"behind", behind},
                                           {"projectId", project_id},
                                           {"status", status->raw}});
    return behind;
}

/// Gives the notice for the first project that is behind and holds the set that Live has open. Without one, the tray
/// would say that all are up to date, so a project that the service left unanswered is a notice of its own.
std::optional<std::string> report_all(Collab& collab, const Api& api) {
    const auto open_set = collab.live.set_path();
    std::optional<std::string> notice;
    bool unanswered = false;
    for (const auto& [entry, state] : registered_copies(collab.app)) {
        const auto behind = report_status(api, entry.project_id, state);
        unanswered = unanswered || !behind;
        if (behind.value_or(false) && !notice && open_set && path_within(entry.folder, *open_set)) {
            notice = fmt::format("New version in {}: Get changes in the panel.", state.project_name);
        }
    }
    if (!notice && unanswered) return std::string(unchecked_notice);
    return notice;
}

}  // namespace

void start_poll(Collab& collab, NoticeListener on_notice) {
    collab.app.threads.spawn("the status poll", [&collab, on_notice = std::move(on_notice)] {
        while (collab.app.clock.sleep_for(period)) {
            if (const auto api = Api::from_sign_in(collab.app)) on_notice(report_all(collab, *api));
        }
    });
}

}  // namespace vendarilo::collab::drafts
