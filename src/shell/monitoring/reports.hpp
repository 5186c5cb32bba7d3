#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/time.hpp"
#include "host/app.hpp"

// The reports as the crash-report service reads them, before they are scrubbed.
namespace vendarilo::monitoring {

/// A release-health session, by which the service counts the runs of each version, and those that met errors.
struct Session {
    std::string sid;
    WallTime started;
    std::uint64_t errors = 0;
};

Session new_session(const App& app);

/// What the service hears of a session: at its start, after each error, and once it has ended ("exited").
Json session_report(const App& app, const Session& session, std::string_view status);

Json message_event(const App& app, std::string_view message);

/// For the exception that this thread is handling.
Json exception_event(const App& app, std::string_view where, std::string_view what);

}  // namespace vendarilo::monitoring
