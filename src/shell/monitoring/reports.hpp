#pragma once

#include <string_view>

#include "host/app.hpp"

// The reports as the crash-report service reads them, before they are scrubbed.
namespace vendarilo::monitoring {

/// The start of a release-health session, by which the service counts the runs of each version.
Json session_start(const App& app);

Json message_event(const App& app, std::string_view message);

/// For the exception that this thread is handling.
Json exception_event(const App& app, std::string_view where, std::string_view what);

}  // namespace vendarilo::monitoring
