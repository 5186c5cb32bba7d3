/*
 * Decides whether the local set is already the start version, is shared first, or gives way. The
 * room's epoch names the start version, and an empty room takes the head of the project. Only in
 * an empty room, and only if the user may share, does the set's relation to earlier live work
 * count.
 */
#include "collab/live_session/start_rule.hpp"

#include "collab/flows/merge_folder.hpp"
#include "collab/flows/requests.hpp"
#include "collab/live_session/automatic_share.hpp"
#include "collab/live_session/fingerprints.hpp"
#include "collab/state/live_work.hpp"
#include "collab/transfer/local_files.hpp"

namespace vendarilo::collab::live_session {
namespace {

// Work that has not ended yet has no closing time, so nothing counts as made during it.
bool happened_during(const LiveWork& work, const std::optional<std::string>& time) {
    return work.ended && flows::saw_version(time, work.since, *work.ended);
}

// An equal fingerprint is enough. Otherwise the file's modification time must fall within the
// work, and a set without a file fails.
bool came_out_of(const LiveWork& work, const Path& set, const Json& fingerprint) {
    if (!work.fp.empty() && work.fp == set_fp(fingerprint)) return true;
    const auto set_stamp = transfer::file_stamp(set);
    return set_stamp && happened_during(work, iso(set_stamp->modified));
}

Route route_in_empty_room(const LocalCopy& copy, const Json& fingerprint, const std::string& version_id,
                          const api::VersionDetail& version) {
    const auto work = live_work(copy.folder);
    // Tested before the base, since the base may be older here. With base 7 and start version 9,
    // the set is shared only if both it and version 9 came out of the same live work; otherwise it
    // gives way.
    if (work && came_out_of(*work, copy.set(), fingerprint) && happened_during(*work, version.created_at)) {
        return Route::ShareBehind;
    }
    return version_id == copy.state.base_version_id ? Route::Share : Route::Switch;
}

}  // namespace

Result<StartPoint> way_to_start(Collab& collab, const Api& api, const LocalCopy& copy, const RoomInfo& room,
                                const Json& fingerprint) {
    const auto& state = copy.state;
    const auto project = TRY(flows::status(api, state.project_id));
    const auto id = room.epoch ? room.epoch->version_id : TRY(flows::head_of(project)).id;
    // The matching id alone is not enough: a set with changes on top of its base goes on below and
    // may get `Route::Share`.
    if (id == state.base_version_id && TRY(is_base(collab, copy.folder, fingerprint))) {
        return StartPoint{StartPoint::AtBase{id}};
    }

    const auto version = TRY(version_detail(api, state.project_id, id));
    const bool may_lead = !room.epoch && may_share(project, state);
    const auto route = may_lead ? route_in_empty_room(copy, fingerprint, id, version) : Route::Switch;
    // `version_detail` has failed already if there is no number, so `number` holds a value here.
    return StartPoint{StartPoint::Version{id, *version.number, route, may_lead}};
}

Result<api::VersionDetail> version_detail(const Api& api, const std::string& project_id,
                                          const std::string& version_id) {
    auto version = TRY(flows::version_manifest(api, project_id, version_id));
    if (!version.number) return fail("Live work can only start from a version in main.");
    return version;
}

}  // namespace vendarilo::collab::live_session
