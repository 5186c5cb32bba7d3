#pragma once

#include <string>
#include <vector>

#include "base/json.hpp"
#include "standins/engine/engine_control.hpp"

namespace vendarilo::standin {

/// The stand-in engine's answer to one command; for any failure, {"status": "error", "message"}.
///
/// A conflict of "merge" is {"id": the track's name, "track", "options"}, and its choices file maps each id to "mine"
/// or "theirs".
Json answer_command(const EngineControl& computer, const std::vector<std::string>& arguments);

}  // namespace vendarilo::standin
