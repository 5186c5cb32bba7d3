// The script's sound rows and its answers to sound requests.

#include <algorithm>

#include "base/digest.hpp"
#include "base/files.hpp"
#include "standins/live/live.hpp"
#include "standins/live/script_session.hpp"

namespace vendarilo::standin {
namespace {

/// The distinct files that the clips play.
Json files_of(const Json& clips) {
    auto files = Json::array();
    for (const auto& clip : elements(clips)) {
        // Reduced to these three fields before comparing, so two clips that play the same file but
        // differ otherwise give one entry, at the place of the first.
        const Json file{{"sha", member(clip, "sha")}, {"size", member(clip, "size")}, {"ext", member(clip, "ext")}};
        if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    }
    return files;
}

}  // namespace

std::string ScriptSession::track_id(std::string_view name) { return fmt::format("track-{}", name); }

// The caller holds the lock on `state_` and passes the state in, so this does not take it again.
Json ScriptSession::sound_rows(const State& state) const {
    auto rows = Json::array();
    const auto set = live_.set();
    for (const auto& track : set.tracks) {
        if (track.plugins.empty()) continue;
        const auto id = track_id(track.name);
        // The first plug-in alone names the device and decides whether the row is missing; later
        // ones on the track do not count.
        const auto& device = track.plugins.front().name;
        const auto& sound = member(member(state.room, "sounds"), id);
        const bool missing = live_.lacks_plugin(device);
        // `here` tells what was placed on this side, while `from`, `rev` and `files` come from the
        // room's document, so a sound can be shared in the room without being here.
        rows.push_back({{"track", id},
                        {"name", track.name},
                        {"device", device},
                        {"missing", missing},
                        {"own", !missing},
                        {"here", state.placed.contains(id)},
                        {"from", member(sound, "from")},
                        {"mine", member(sound, "from") == state.peer},
                        {"rev", member(sound, "rev")},
                        {"files", member(sound, "files")}});
    }
    return rows;
}

void ScriptSession::answer_sound(const Json& request) {
    const auto step = text_of(member(request, "do")).value_or("");
    const auto faults = live_.faults.copy();
    // Being unanswered wins over being refused when a step is listed in both.
    if (faults.unanswered_sound_steps.contains(step)) return;

    const auto refusal = faults.refused_sound_steps.find(step);
    // A refused step is not carried out at all; only its reason goes back.
    const auto done =
        refusal == faults.refused_sound_steps.end() ? do_sound_step(step, request) : fail(refusal->second);
    auto answer = done ? *done : Json{{"reason", done.error()}};
    // Added last, so that every answer carries the request's id, whether it holds a result or a
    // reason.
    answer.update({{"id", member(request, "id")}, {"ok", done.has_value()}});
    live_.script().send("sound_result", answer);
}

Result<Json> ScriptSession::do_sound_step(const std::string& step, const Json& request) {
    // Answered before the track is looked up, so it succeeds even when the track is gone. Any
    // other step, known or not, gives `no_track` first in that case.
    if (step == "end") return Json::object();

    const auto id = text_of(member(request, "track")).value_or("");
    const auto set = live_.set();
    const auto track = std::ranges::find_if(set.tracks, [&](const ToyTrack& any) { return track_id(any.name) == id; });
    if (track == set.tracks.end()) return fail("no_track");

    if (step == "start") return start_sharing(set, *track);
    if (step == "look") {
        if (member(request, "select") == true) live_.select_track(track->name);
        return Json{{"frozen", !track->frozen.empty()}};
    }
    if (step == "share") {
        TRY(post("sound", {{"track", id}, {"files", files_of(member(request, "clips"))}}));
    } else if (step == "clear") {
        // The same action as for sharing, but without `files`.
        TRY(post("sound", {{"track", id}}));
    } else if (step == "place" || step == "remove") {
        // Both steps run the same code: null `paths` take the sound away, and others put it in
        // place.
        TRY(place(id, member(request, "paths")));
    } else {
        return fail("unknown_step");
    }
    return Json::object();
}

// Changes nothing; it checks and describes the track. The first failing check gives the reason, so
// a listener hears `read_only` even while Live is playing. `track` must be an element of
// `set.tracks`, since its index is the distance from the first one.
Result<Json> ScriptSession::start_sharing(const ToySet& set, const ToyTrack& track) {
    const auto state = state_.copy();
    if (state.room.is_null()) return fail("not_live");
    if (state.role == "listener") return fail("read_only");
    if (live_.playing()) return fail("playing");
    if (track.plugins.empty()) return fail("no_plugin");
    return Json{{"name", track.name},
                {"index", &track - set.tracks.data()},
                {"frozen", !track.frozen.empty()},
                {"device", track.plugins.front().name},
                {"sum", hex(sha256(track.notes))},
                {"at", member(state.room, "rev")}};
}

Result<> ScriptSession::place(const std::string& track, const Json& paths) {
    const auto is_there = [](const Json& path) { return is_file(text_of(path).value_or("")); };
    // A single missing file refuses the whole request and leaves the earlier placement as it was.
    // Null has no elements, so it passes and reaches the removal below.
    if (!std::all_of(paths.begin(), paths.end(), is_there)) return fail("no_file");

    const auto state = state_.lock();
    if (paths.is_null()) {
        state->placed.erase(track);
    } else {
        state->placed[track] = paths;
    }
    report(*state);
    return {};
}

}  // namespace vendarilo::standin
