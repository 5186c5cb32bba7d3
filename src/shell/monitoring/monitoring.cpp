/*
 * Turns crashes into scrubbed reports and keeps the count of errors for the current session. Each
 * event goes through before_send and then to the sender, after which the session is reported again
 * with its new count. The ENABLED flag guards the events, and the lock on session_ guards the
 * session.
 */
#include "shell/monitoring/monitoring.hpp"

#include "account/settings.hpp"
#include "host/folders.hpp"
#include "shell/monitoring/reports.hpp"
#include "shell/monitoring/scrub.hpp"

namespace vendarilo::monitoring {

// The handler set in init holds `this`, so it must be replaced before the object is gone.
Monitoring::~Monitoring() {
    if (earlier_handler_) set_crash_handler(std::move(*earlier_handler_));
}

void Monitoring::init() {
    // A build without a DSN reports nothing; one whose DSN names no destination drops every report.
    if (app_.config.crash_report_dsn.empty()) return;

    sender_.emplace(app_, app_.config.crash_report_dsn);
    // Set after the sender exists, because capture sends through it without a check.
    earlier_handler_ = set_crash_handler(
        [this](std::string_view where, std::string_view what) { capture(exception_event(app_, where, what)); });
    // Before the application's lookups: a computer without a home folder reports, whatever a stray file says.
    const auto settings_folder = home_config_dir(app_);
    set_enabled(!settings_folder || Settings::load(*settings_folder).crash_reports);

    if (app_.launch.variable("VENDARILO_SENTRY_TEST")) {
        capture(message_event(app_, fmt::format("Sentry test error {}", unix_millis(app_.clock.wall_time()))));
    }
}

void Monitoring::set_enabled(bool on) {
    // Only a real change goes on. With reports off in the settings, init exchanges false for false
    // and returns here, so no session starts.
    if (ENABLED.exchange(on) == on || !sender_) return;
    if (on) {
        *session_.lock() = new_session(app_);
        // The lock that stored the session was released with its statement, so report_session can
        // take it again.
        report_session([](Session&) { return "ok"; });
    } else {
        sender_->drop_waiting();
    }
}

void Monitoring::flush() {
    if (!sender_) return;
    if (ENABLED) report_session([](Session&) { return "exited"; });
    sender_->flush(2s);
}

std::optional<Json> Monitoring::before_send(Json event) const {
    if (!ENABLED) return std::nullopt;
    return scrub_event(std::move(event));
}

void Monitoring::capture(Json event) {
    const auto scrubbed = before_send(std::move(event));
    if (!scrubbed) return;
    sender_->send("event", *scrubbed);
    report_session([](Session& session) {
        ++session.errors;
        return "ok";
    });
}

// The lock is held through the change and the send, so that each report carries the count it was
// made for. The change must therefore not lock session_ itself.
void Monitoring::report_session(const std::function<std::string_view(Session&)>& change) {
    auto session = session_.lock();
    if (!*session) return;
    const auto status = change(**session);
    sender_->send("session", session_report(app_, **session, status));
    if (status == "exited") session->reset();
}

}  // namespace vendarilo::monitoring
