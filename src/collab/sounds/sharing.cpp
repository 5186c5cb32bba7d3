#include "collab/sounds/sharing.hpp"

#include "base/back_off.hpp"
#include "base/scope_exit.hpp"
#include "collab/sounds/collecting.hpp"
#include "collab/sounds/in_live.hpp"
#include "collab/sounds/requests.hpp"
#include "collab/sounds/sound_files.hpp"
#include "collab/state/key_press.hpp"

namespace vendarilo::collab::sounds {
namespace {

/// While the script answers that it is busy.
Schedule start_retries() { return Schedule::every(500ms).within(20s); }

/// Long enough for a freeze, a save and an unfreeze, during which the script may answer no ping.
constexpr Duration patience = 660s;

/// A track as the script describes it when a share starts.
struct Track {
    std::string id;
    std::optional<std::string> name;
    std::optional<std::uint64_t> index;
    bool frozen = false;
    std::string device;
    std::string sum;
    Json at;

    static Track from_answer(const std::string& id, const Json& answer) {
        return {.id = id,
                .name = text_of(member(answer, "name")),
                .index = unsigned_of(member(answer, "index")),
                .frozen = member(answer, "frozen") == true,
                .device = text_of(member(answer, "device")).value_or(""),
                .sum = text_of(member(answer, "sum")).value_or(""),
                .at = member(answer, "at")};
    }

    std::string shown_name() const { return name.value_or("The track"); }
};

struct Prepared {
    Track track;
    Made made;
};

Result<> check_has_instrument(Collab& collab, const std::string& project_id, const Path& folder,
                              const std::string& track) {
    const auto row = sound_row(collab, project_id, track);
    if (!row || !lacks_instrument(*row, lacking(collab, folder))) return {};
    return fail("This computer does not have {}. A person who has it can share the sound.",
                text_of(member(*row, "device")).value_or("the plug-in"));
}

Result<> check_may_press_keys(Input& input) {
    if (input.may_post_events()) return {};
    input.request_post_access();
    return fail(
        "Vendarilo freezes the track with a key press. Allow Vendarilo in System Settings › Privacy & Security › "
        "Accessibility, then try again.");
}

Result<Track> start(Collab& collab, const std::string& track) {
    BackOff tries(collab.app.clock, start_retries());
    while (true) {
        const auto answer = ask_raw(collab.live, "start", {{"track", track}});
        if (answer) return Track::from_answer(track, *answer);

        const bool busy = answer.error() == live_link::SoundError{live_link::SoundError::Refused, "busy"};
        if (!busy || !tries.failed() || !tries.wait()) return fail(say(answer.error()));
    }
}

Result<Made> save_and_collect(Collab& collab, const Place& place, const Track& track) {
    note(collab, track.id, {.work = "saving"});
    // A track that the user froze may well be frozen in the file already.
    if (!save(collab.app, place.set) && !track.frozen) {
        return fail("Ableton did not save the set. Save it once yourself, then try again.");
    }
    if (!track.index) return fail(track_is_gone);
    return collect(collab, place, *track.index);
}

Result<Made> freeze_and_collect(Collab& collab, const Place& place, const Track& track) {
    note(collab, track.id, {.work = "freezing"});
    TRY(freeze(collab, track.id, Want::Frozen, track.shown_name()));
    return save_and_collect(collab, place, track);
}

Result<> unfreeze(Collab& collab, const Place& place, const Track& track,
                  const std::optional<transfer::FileStamp>& before_freezing) {
    note(collab, track.id, {.work = "unfreezing"});
    auto unfrozen = freeze(collab, track.id, Want::Unfrozen, track.shown_name());

    // Only now, since a slow Live may write the frozen set after the wait for that save has run out. A file that Live
    // never touched is the user's own last save, and must still become a draft.
    if (transfer::file_stamp(place.set) != before_freezing) note_frozen(collab, place.set);
    return unfrozen;
}

void replace_frozen_file(Collab& collab, const Path& set) {
    if (frozen_in_file(collab, set) && !save(collab.app, set)) set_owed(collab, set);
}

/// The part of a share that happens in Live. The project's lock keeps the save of the frozen set from becoming a
/// draft until the file is either replaced or known as frozen.
Result<Prepared> prepare(Collab& collab, const std::string& project_id, const Place& place, const std::string& id) {
    if (collab.BUSY.exchange(true)) return fail("Ableton prepares another sound. Wait a moment, then try again.");
    const ScopeExit done([&] { collab.BUSY = false; });
    const auto held = TRY(collab.project_lock(project_id, place.folder));

    const auto track = TRY(start(collab, id));
    collab.live.be_patient(patience);
    const auto set_stamp = transfer::file_stamp(place.set);
    const auto made = track.frozen ? save_and_collect(collab, place, track) : freeze_and_collect(collab, place, track);
    const auto restored = track.frozen ? Result<>() : unfreeze(collab, place, track, set_stamp);
    std::ignore = ask_raw(collab.live, "end");
    collab.live.be_patient(0s);

    // Saving a track that is still frozen would only write a frozen set that the drafts do not know as one.
    TRY(restored);
    replace_frozen_file(collab, place.set);
    return Prepared{track, TRY(made)};
}

Result<> share_steps(Collab& collab, const std::string& project_id, const Place& place, const std::string& id) {
    const auto [track, made] = TRY(prepare(collab, project_id, place, id));

    note(collab, id, {.work = "uploading"});
    TRY(transfer::upload_missing(TRY(Api::from_sign_in(collab.app)), project_id, made.uploads));
    TRY(ask(collab.live, "share", {{"track", id}, {"device", track.device}, {"clips", made.clips}, {"at", track.at}}));

    // The others have the sound by now; without the record it is only not offered again next time.
    const Shared sound{track.device, made.clips, track.sum};
    if (track.name) std::ignore = record_shared(collab, place.folder, *track.name, sound);
    return {};
}

}  // namespace

Result<> share(Collab& collab, const std::string& project_id, const std::string& track) {
    const auto place = TRY(here(collab, project_id));
    TRY(check_has_instrument(collab, project_id, place.folder, track));
    TRY(check_may_press_keys(collab.app.input));
    return note_outcome(collab, track, share_steps(collab, project_id, place, track));
}

Result<> stop(Collab& collab, const std::string& project_id, const std::string& track) {
    const auto place = TRY(here(collab, project_id));
    const auto row = sound_row(collab, project_id, track);
    const auto name = row ? text_of(member(*row, "name")) : std::nullopt;

    TRY(ask(collab.live, "clear", {{"track", track}}));
    if (name) TRY(forget_shared(collab, place.folder, *name));
    note(collab, track, {});
    return {};
}

}  // namespace vendarilo::collab::sounds
