#include "collab/live_session/join.hpp"

#include "collab/drafts/awaiting_load.hpp"
#include "collab/flows/local.hpp"
#include "collab/flows/requests.hpp"
#include "collab/live_session/automatic_share.hpp"
#include "collab/live_session/ending.hpp"
#include "collab/live_session/fingerprints.hpp"
#include "collab/live_session/pass_refresh.hpp"
#include "collab/live_session/question.hpp"
#include "collab/live_session/script_version.hpp"
#include "collab/live_session/switch_set.hpp"
#include "collab/live_session/view.hpp"
#include "collab/store/paths.hpp"

namespace vendarilo::collab::live_session {
namespace {

Failure<std::string> not_open(const Path& set) { return fail("Open {} in Live first.", path_text(set.stem())); }

Result<> require_open(const live_link::LiveLink& live, const Path& set) {
    TRY(require_usable_script(live.snapshot()));
    if (!live.has_open(set)) return not_open(set);
    return {};
}

/// Until Live has loaded a set that a switch or a merge wrote over its own, it holds the one from before under the
/// same name.
Result<LocalCopy> copy_open_in_live(Collab& collab, const std::string& project_id) {
    const auto copy = TRY(flows::existing_copy(collab, project_id));
    TRY(require_open(collab.live, copy.set()));
    const auto held = TRY(collab.project_lock(project_id, copy.folder));
    const auto written = TRY(drafts::settle_unloaded_set_locked(collab, held));
    if (written == drafts::WrittenSet::Unloaded || written == drafts::WrittenSet::Undecided)
        return not_open(copy.set());
    return flows::existing_copy(collab, project_id);
}

bool already_joined(Collab& collab, const LocalCopy& copy) {
    const auto active = collab.ACTIVE.lock();
    if (!*active) return false;
    const auto& session = **active;
    return session.project_id == copy.state.project_id && same_path(session.set_path, copy.set()) &&
           session.hellos == collab.live.hellos() && (session.view.is_live() || session.view.state == "joining");
}

/// What a switch adds to the page's answer.
struct Switched {
    std::optional<std::int64_t> to_number;
    std::optional<std::string> copy_name;
};

/// One join from its first request to the page's answer. It shares at most once.
struct Joining {
    Collab& collab;
    const Api& api;
    const std::string& project_id;
    const RelayPass& pass;
    Consent consent;

    // What is known so far; a share or a switch brings it up to date.
    LocalCopy copy;
    RoomInfo room;
    Json fingerprint;
    bool has_tried_sharing = false;

    Result<JoinAnswer> run();
    Result<JoinAnswer> start_from(const StartPoint::AtBase& start) const {
        return make_active(start.version_id, copy.set());
    }
    Result<JoinAnswer> start_from(const StartPoint::Version& start);
    Result<JoinAnswer> share_first(Route route, bool keeps);
    Result<JoinAnswer> ask_or_switch(const StartPoint::Version& start);
    Result<JoinAnswer> make_active(const std::string& version_id, const Path& set, const Switched& switched = {}) const;
    ActiveSession begin(const Path& set, std::uint64_t hellos) const;
};

Result<JoinAnswer> Joining::run() {
    const auto start = TRY(way_to_start(collab, api, copy, room, fingerprint));
    return std::visit([this](const auto& way) { return start_from(way); }, start.way);
}

Result<JoinAnswer> Joining::start_from(const StartPoint::Version& start) {
    const bool keeps = consent.to_keep && start.local_set_may_lead;
    const bool shares = keeps || (start.route != Route::Switch && !consent.to_switch);
    return shares && !has_tried_sharing ? share_first(start.route, keeps) : ask_or_switch(start);
}

Result<JoinAnswer> Joining::share_first(Route route, bool keeps) {
    has_tried_sharing = true;
    const bool allow_behind = keeps || route == Route::ShareBehind;
    const auto loss_check = keeps ? flows::ShareMode::Plain : flows::ShareMode::Check;
    if (const auto shared = share_before_session(collab, project_id, allow_behind, loss_check)) {
        return make_active(*shared, copy.set());
    }

    // Somebody else may have been quicker, with a version or with the session itself.
    room = TRY(room_info(collab.app, pass));
    copy = TRY(flows::existing_copy(collab, project_id));
    return run();
}

Result<JoinAnswer> Joining::ask_or_switch(const StartPoint::Version& start) {
    const bool changed = !TRY(is_base(collab, copy.folder, fingerprint));
    // The project may have gone under review, or come out of it, since the start rule looked.
    const bool may_lead = !room.epoch && may_share(TRY(flows::status(api, project_id)), copy.state);
    const auto asked =
        question(collab, api, copy, start, fingerprint, {.can_keep = changed && may_lead, .copies = changed});
    if (asked && !consent.to_switch) return *asked;

    Switched switched{.to_number = start.number};
    if (asked && changed) switched.copy_name = TRY(keep_copy(collab.app, copy.set()));

    Path set;
    {
        const auto held = TRY(collab.project_lock(project_id, copy.folder));
        set = TRY(switch_set(collab, held, api, start.version_id));
        fingerprint = TRY(fingerprint_raw(collab, set));
    }
    return make_active(start.version_id, set, switched);
}

Result<JoinAnswer> Joining::make_active(const std::string& version_id, const Path& set,
                                        const Switched& switched) const {
    const Json message = session_message(pass, version_id, room.epoch, TRY(uids_of(fingerprint)));

    const std::scoped_lock turn(collab.SESSION_TURN);
    // Sharing and switching take time, in which Live may have opened a set that must not go into this room. Counted
    // first, so that a hello after the look ends the session.
    const auto hellos = collab.live.hellos();
    TRY(require_open(collab.live, set));

    // The session before is over, for the page and for its own work, before anything can find this one.
    if (const auto replaced = collab.ACTIVE.exchange(std::nullopt)) end_active(collab, *replaced, {"replaced"});
    const auto session = begin(set, hellos);
    TRY(collab.live.send("session", message));
    emit_session(collab.app, session.view);
    start_pass_refresh(collab, project_id, session.generation);

    return Joined{.copy = switched.copy_name, .peers = room.peers, .switched_to = switched.to_number};
}

/// Makes the new session the active one, in the place that the one before has left.
ActiveSession Joining::begin(const Path& set, std::uint64_t hellos) const {
    new_session(collab);
    ActiveSession session{.view = joining_view(project_id, pass.role),
                          .project_id = project_id,
                          .set_path = set,
                          .since = iso(collab.app.clock.wall_time()),
                          .generation = next_generation(collab),
                          .hellos = hellos};
    *collab.ACTIVE.lock() = session;
    return session;
}

}  // namespace

Result<JoinAnswer> join(Collab& collab, const std::string& project_id, Consent consent) {
    auto copy = TRY(copy_open_in_live(collab, project_id));
    if (already_joined(collab, copy)) return AlreadyJoined{};

    const auto api = TRY(Api::from_sign_in(collab.app));
    const auto pass = TRY(new_pass(api, project_id));
    auto room = TRY(room_info(collab.app, pass));
    Json fingerprint = TRY(fingerprint_raw(collab, copy.set()));
    return Joining{collab, api, project_id, pass, consent, std::move(copy), std::move(room), std::move(fingerprint)}
        .run();
}

}  // namespace vendarilo::collab::live_session
