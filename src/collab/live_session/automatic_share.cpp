/*
 * Shares the local set as a version on both sides of a live session. The share before a session
 * runs in the caller's thread and answers with the id the session can start from. The share after
 * it gets a thread of its own, which waits for Live's last save and gives up if the clock stops or
 * the project has a current session again.
 */
#include "collab/live_session/automatic_share.hpp"

#include "base/log.hpp"
#include "collab/flows/local.hpp"
#include "collab/flows/requests.hpp"

namespace vendarilo::collab::live_session {
namespace {

constexpr std::string_view automatic_note = "Live work, saved automatically";

constexpr Duration time_to_rejoin = 15s;
constexpr Duration look_period = 1s;
constexpr int most_looks = 120;

/// What Live takes to write the set after the key press.
constexpr Duration time_to_save = 4s;

/// False when the clock stopped.
bool wait_for_last_save(Collab& collab) {
    auto& clock = collab.app.clock;
    if (!clock.sleep_for(time_to_rejoin)) return false;

    // The looks end once the copy no longer has a save owed, or Live disconnects. With the first
    // 15 seconds, 120 looks and the 4 seconds for writing, the wait comes to about 139 seconds at
    // most.
    int looks = 0;
    for (; looks < most_looks && collab.OWED.copy() && collab.live.connected(); ++looks) {
        if (!clock.sleep_for(look_period)) return false;
    }
    // Zero looks means there was no save to wait for after the first pause, so the time for
    // writing is skipped.
    return looks == 0 || clock.sleep_for(time_to_save);
}

Result<> share_after_session(Collab& collab, const std::string& project_id, const flows::ShareMode& mode) {
    const auto copy = flows::local(collab, project_id);
    // With no local copy there is nothing to share, which counts as success and logs nothing.
    if (!copy) return {};
    // Asked afresh, since the project may have come under review while the session ran.
    const auto project = TRY(flows::status(TRY(Api::from_sign_in(collab.app)), project_id));
    if (may_share(project, copy->state)) TRY(flows::share_on(collab, project_id, automatic_note, true, mode));
    return {};
}

}  // namespace

bool works_live(const api::Status& project) { return !project.review_flow; }

bool may_share(const api::Status& project, const State& state) { return works_live(project) && !state.listens_only(); }

std::optional<std::string> share_before_session(Collab& collab, const std::string& project_id, bool allow_behind,
                                                flows::ShareMode::Kind loss_check) {
    const auto answer = flows::share_on(collab, project_id, automatic_note, allow_behind, {loss_check});
    if (!answer) {
        log_line("[live] could not save the set as a version: {}", answer.error());
        return std::nullopt;
    }
    // A share can succeed without making a version. The caller gets no id then either, just as
    // after a failure.
    if (const auto* const shared = std::get_if<flows::Shared>(&*answer)) return shared->version_id;
    return std::nullopt;
}

Thread save_at_end(Collab& collab, const std::string& project_id, const std::string& since, const std::string& ended) {
    const flows::ShareMode mode{flows::ShareMode::LiveEnd, since, ended};
    // The thread goes on after this call returns, so the id and the mode are captured by value;
    // `collab` is a reference and has to outlive the thread.
    return collab.app.threads.spawn("the save at the end of live work", [&collab, project_id, mode] {
        if (!wait_for_last_save(collab) || current_session(collab, project_id)) return;
        if (const auto shared = share_after_session(collab, project_id, mode); !shared) {
            log_line("[live] could not save the live work as a version: {}", shared.error());
        }
    });
}

}  // namespace vendarilo::collab::live_session
