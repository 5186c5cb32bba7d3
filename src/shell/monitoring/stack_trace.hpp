#pragma once

#include <string>

#include "base/json.hpp"

namespace vendarilo::monitoring {

/// The stack at this thread's latest `throw`, outermost call first, as the frames of an event. By the time a handler
/// runs the stack is unwound, so it is recorded as the exception is thrown.
Json frames_of_last_throw();

/// The type of the exception that is being handled.
std::string current_exception_type();

}  // namespace vendarilo::monitoring
