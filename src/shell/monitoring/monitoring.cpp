#include "shell/monitoring/monitoring.hpp"

#include "account/settings.hpp"
#include "shell/monitoring/reports.hpp"
#include "shell/monitoring/scrub.hpp"

namespace vendarilo::monitoring {

Monitoring::~Monitoring() {
    if (earlier_handler_) set_crash_handler(std::move(*earlier_handler_));
}

void Monitoring::init() {
    // A build without a DSN reports nothing; one whose DSN names no destination drops every report.
    if (app_.config.crash_report_dsn.empty()) return;

    sender_.emplace(app_, app_.config.crash_report_dsn);
    earlier_handler_ = set_crash_handler(
        [this](std::string_view where, std::string_view what) { capture(exception_event(app_, where, what)); });
    set_enabled(load_settings(app_).crash_reports);

    if (app_.launch.variable("VENDARILO_SENTRY_TEST")) {
        capture(message_event(app_, fmt::format("Sentry test error {}", unix_millis(app_.clock.wall_time()))));
    }
}

void Monitoring::set_enabled(bool on) {
    if (ENABLED.exchange(on) == on || !sender_) return;
    if (on) {
        sender_->send("session", session_start(app_));
    } else {
        sender_->drop_waiting();
    }
}

void Monitoring::flush() {
    if (sender_) sender_->flush(2s);
}

std::optional<Json> Monitoring::before_send(Json event) const {
    if (!ENABLED) return std::nullopt;
    return scrub_event(std::move(event));
}

void Monitoring::capture(Json event) {
    if (const auto scrubbed = before_send(std::move(event))) sender_->send("event", *scrubbed);
}

}  // namespace vendarilo::monitoring
