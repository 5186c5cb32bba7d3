#pragma once

#include <string>
#include <string_view>

#include "base/json.hpp"

// What keeps a crash report from saying who the user is and what they work on.
namespace vendarilo::monitoring {

/// Without drive paths, e-mail addresses, local paths and the names of audio and project files.
std::string scrub_text(std::string_view text);

/// Scrubs every string inside the value. Keys stay.
void scrub_value(Json& value);

Json scrub_breadcrumb(Json breadcrumb);

/// Scrubs each member that carries free text, and removes those that name the user or the computer.
Json scrub_event(Json event);

}  // namespace vendarilo::monitoring
