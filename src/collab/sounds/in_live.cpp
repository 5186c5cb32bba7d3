#include "collab/sounds/in_live.hpp"

#include <utility>

#include "collab/sounds/requests.hpp"
#include "collab/state/key_press.hpp"
#include "collab/transfer/local_files.hpp"

namespace vendarilo::collab::sounds {
namespace {

constexpr Duration press_limit = 10s;
constexpr Duration freeze_limit = 300s;
constexpr Duration look_period = 500ms;
constexpr Duration save_limit = 60s;
constexpr Duration settle_time = 1s;

bool is_as_wanted(const Json& look, Want want) { return member(look, "frozen") == (want == Want::Frozen); }

/// False when the time ran out.
Result<bool> comes_to_be(Collab& collab, const std::string& track, Want want) {
    auto& clock = collab.app.clock;
    const auto deadline = clock.now() + freeze_limit;
    while (clock.now() < deadline) {
        const auto look = ask_raw(collab.live, "look", {{"track", track}, {"select", false}});
        if (look && is_as_wanted(*look, want)) return true;

        // The script does not run while Live renders the track.
        if (!look && look.error().kind != live_link::SoundError::Silent) return fail(say(look.error()));
        if (!clock.sleep_for(look_period)) break;
    }
    return false;
}

}  // namespace

Result<> freeze(Collab& collab, const std::string& track, Want want, const std::string& name) {
    auto& app = collab.app;

    // The shortcut turns the selected track over. So it must not be pressed for one that is already as wanted, and
    // after a wait the track is selected again: the click that was waited out may have been on another.
    while (true) {
        if (is_as_wanted(TRY(ask(collab.live, "look", {{"track", track}, {"select", true}})), want)) return {};
        if (press_if_clear(app, LiveShortcut::Freeze)) break;
        if (!await_clear_moment(app, press_limit)) {
            return fail("Ableton did not come to the front. Click Ableton once, then try again.");
        }
    }

    if (TRY(comes_to_be(collab, track, want))) return {};
    if (want == Want::Unfrozen) return fail("{} is still frozen. Choose Unfreeze Track in Ableton.", name);
    return fail("Ableton did not freeze {}. Choose Freeze Track in Ableton once to see why.", name);
}

bool save(App& app, const Path& set) {
    const auto before = transfer::file_stamp(set);
    if (!press_in_live(app, LiveShortcut::Save, press_limit)) return false;

    const auto deadline = app.clock.now() + save_limit;
    auto last = before;
    while (app.clock.now() < deadline && app.clock.sleep_for(settle_time)) {
        const auto set_stamp = transfer::file_stamp(set);
        if (set_stamp && set_stamp != before && set_stamp == last) return true;
        last = set_stamp;
    }
    return false;
}

}  // namespace vendarilo::collab::sounds
