/*
 * Keeps the script supplied with a valid relay pass for as long as one session is active. A thread
 * wakes at short intervals to see whether its generation is still the active one, and asks for a
 * new pass when one is due.
 */
#include "collab/live_session/pass_refresh.hpp"

#include "base/log.hpp"
#include "collab/live_session/relay.hpp"

namespace vendarilo::collab::live_session {
namespace {

constexpr Duration look_period = 5s;
constexpr Duration renewal_period = 720s;

bool is_active(const Collab& collab, std::uint64_t generation) {
    const auto active = collab.ACTIVE.lock();
    return *active && (*active)->generation == generation;
}

Result<> renew_pass(Collab& collab, const std::string& project_id, std::uint64_t generation) {
    const auto pass = TRY(new_pass(TRY(Api::from_sign_in(collab.app)), project_id));

    // The script may have been sent to another room while the request was on its way.
    const std::scoped_lock turn(collab.SESSION_TURN);
    // Joins and endings change the session under the same turn, so the pass cannot reach a session
    // that came later. The request is made before the turn is taken, so a slow answer does not
    // block them.
    if (is_active(collab, generation)) std::ignore = collab.live.send("session_pass", {{"pass", pass.pass}});
    return {};
}

}  // namespace

void start_pass_refresh(Collab& collab, const std::string& project_id, std::uint64_t generation) {
    auto& clock = collab.app.clock;
    collab.app.threads.spawn("the relay pass refresh", [&, project_id, generation, joined = clock.now()] {
        auto due = joined + renewal_period;
        while (clock.sleep_for(look_period) && is_active(collab, generation)) {
            if (clock.now() < due) continue;
            if (const auto renewed = renew_pass(collab, project_id, generation); !renewed) {
                log_line("[live] could not renew the relay pass: {}", renewed.error());
            }
            // Counted from the end of the attempt, whether or not it worked. If a renewal begins
            // 720 seconds after the start and takes 3, the next is due at 1443.
            due = clock.now() + renewal_period;
        }
    });
}

}  // namespace vendarilo::collab::live_session
