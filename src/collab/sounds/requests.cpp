/*
 * Carries sound requests to the Live script and puts its failures into words. ask_raw keeps the
 * failure as a value for callers that act on its kind, while ask turns it into a sentence through
 * say.
 */
#include "collab/sounds/requests.hpp"

#include <array>
#include <utility>

namespace vendarilo::collab::sounds {
namespace {

// Pairs the script's reason with the sentence shown for it. A reason must match exactly.
constexpr auto refusals = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"busy", "Ableton still sends changes. Wait a moment, then try again."},
    {"playing", "Stop playback in Ableton first."},
    {"no_file", cannot_play},
    {"no_clip", cannot_play},
    {"no_track", track_is_gone},
    {"no_clips", "This track has no clips in the Arrangement. Clips in the Session View cannot be shared yet."},
    {"not_live", not_in_live_work},
    {"read_only", "This is a read-only copy. Listeners cannot share a sound."},
    {"no_plugin", "This track has no plug-in instrument."},
    {"cannot_freeze", "Ableton cannot freeze this track."},
});

}  // namespace

Result<Json, live_link::SoundError> ask_raw(live_link::LiveLink& link, std::string_view what, Json fields) {
    // Set last, so it replaces a "do" that the caller may have put among the fields.
    fields["do"] = what;
    return link.ask_sound(std::move(fields), answer_limit);
}

Result<Json> ask(live_link::LiveLink& link, std::string_view what, Json fields) {
    auto answer = ask_raw(link, what, std::move(fields));
    if (!answer) return fail(say(answer.error()));
    return *std::move(answer);
}

std::string say(const live_link::SoundError& error) {
    if (error.kind == live_link::SoundError::Silent) return "Ableton did not answer. Try again.";
    if (error.kind == live_link::SoundError::Gone) return "Ableton is not connected.";
    // Silent and Gone are settled above, so the reason is looked up just for a refusal. One that
    // is not in the table gets the general sentence below.
    for (const auto& [reason, sentence] : refusals) {
        if (reason == error.reason) return std::string(sentence);
    }
    return "Ableton could not do this. Try again.";
}

std::string describe(const live_link::SoundError& error) {
    // The reason is written as JSON text, so a refusal for "busy" is logged as Refused("busy").
    if (error.kind == live_link::SoundError::Refused) return fmt::format("Refused({})", json_text(error.reason));
    return error.kind == live_link::SoundError::Silent ? "Silent" : "Gone";
}

}  // namespace vendarilo::collab::sounds
