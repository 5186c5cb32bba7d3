#pragma once

#include <string>
#include <string_view>

#include "collab/live_link/live_link.hpp"

// Sound requests to the Live script.
namespace vendarilo::collab::sounds {

inline constexpr Duration answer_limit = 20s;

/// Asks the script to do `what` with these further fields, and waits for its answer.
Result<Json, live_link::SoundError> ask_raw(live_link::LiveLink& link, std::string_view what,
                                            Json fields = Json::object());

/// The same, with the failure as a sentence.
Result<Json> ask(live_link::LiveLink& link, std::string_view what, Json fields);

/// The failure for the user.
std::string say(const live_link::SoundError& error);

/// The failure for the log.
std::string describe(const live_link::SoundError& error);

inline constexpr std::string_view cannot_play = "Ableton could not play the shared sound. Try again.";
inline constexpr std::string_view track_is_gone = "This track is not in the set any more.";
inline constexpr std::string_view not_in_live_work = "Start live work first.";

}  // namespace vendarilo::collab::sounds
