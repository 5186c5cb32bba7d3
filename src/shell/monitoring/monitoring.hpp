#pragma once

#include <atomic>
#include <functional>
#include <optional>

#include "base/crash.hpp"
#include "base/guarded.hpp"
#include "host/app.hpp"
#include "shell/monitoring/reports.hpp"
#include "shell/monitoring/sender.hpp"

namespace vendarilo::monitoring {

/// The optional crash reports. While they are off, nothing at all leaves the computer; a build without a usable DSN
/// sends nothing either way.
class Monitoring {
public:
    explicit Monitoring(App& app) : app_(app) {}
    Monitoring(const Monitoring&) = delete;
    Monitoring& operator=(const Monitoring&) = delete;
    ~Monitoring();

    /// Reads the setting and becomes the process's crash handler. Called once, before any other thread starts.
    void init();

    /// Switching on starts a new session. Switching off also drops the reports that are still waiting.
    void set_enabled(bool on);

    /// At the end of the run: ends the session, and gives the waiting reports up to two seconds to go out.
    void flush();

    /// The gate for every event: nothing while reports are off, otherwise the event scrubbed.
    std::optional<Json> before_send(Json event) const;

private:
    void capture(Json event);

    /// Sends what became of the session, if one runs; none runs once it has "exited".
    void report_session(const std::function<std::string_view(Session&)>& change);

    App& app_;
    std::atomic<bool> ENABLED = false;

    /// The one that the last switch on started.
    Guarded<std::optional<Session>> session_;

    /// Neither changes after `init`.
    std::optional<Sender> sender_;
    std::optional<CrashHandler> earlier_handler_;
};

}  // namespace vendarilo::monitoring
