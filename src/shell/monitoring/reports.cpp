/*
 * Builds the reports as JSON. The event function makes the part that both kinds of event share,
 * and the message and exception events add their own fields to it. Session reports are built
 * apart, but carry the same release attributes. Nothing is scrubbed here, so a report must pass
 * the gate in Monitoring before it is sent.
 */
#include "shell/monitoring/reports.hpp"

#include <sys/utsname.h>

#include "base/digest.hpp"
#include "base/posix.hpp"
#include "shell/monitoring/stack_trace.hpp"

namespace vendarilo::monitoring {
namespace {

Json release_attributes(const App& app) {
    return {{"release", fmt::format("vendarilo-desktop@{}", app.config.version)}, {"environment", "production"}};
}

Json contexts() {
    utsname system{};
    ::uname(&system);
    // The family is the model up to its first digit: "MacBookPro18,3" gives "MacBookPro". A model
    // without digits is its own family.
    const auto model = hardware_model();
    return {
        {"os", {{"name", system.sysname}, {"version", system.release}}},
        {"device",
         {{"model", model}, {"family", model.substr(0, model.find_first_of("0123456789"))}, {"arch", system.machine}}},
        {"runtime", {{"name", "C++"}, {"version", __VERSION__}}},
    };
}

/// Each image by its file name alone, since its folder would name the user.
Json image_addresses() {
    auto images = Json::object();
    // An address of 4096 is written as "0x1000". Two images with the same file name share one key,
    // and the later one stays.
    for (const auto& image : loaded_images()) {
        images[path_text(image.file.filename())] = fmt::format("{:#x}", image.address);
    }
    return images;
}

Json event(const App& app, std::string_view level) {
    auto common = release_attributes(app);
    common.update({{"event_id", random_id()},
                   {"timestamp", iso(app.clock.wall_time())},
                   {"platform", "native"},
                   {"level", level},
                   {"contexts", contexts()},
                   {"modules", image_addresses()}});
    return common;
}

}  // namespace

Session new_session(const App& app) { return {.sid = random_id(), .started = app.clock.wall_time()}; }

// Only the first report of a session has "init" true: after one error the count is 1, and at the
// end the status is "exited", so either makes it false.
Json session_report(const App& app, const Session& session, std::string_view status) {
    const auto now = app.clock.wall_time();
    // The wall clock may be set back during a run, so a negative time becomes zero. The duration
    // goes out in seconds with a fraction: 1500 ms gives 1.5.
    const auto lasted = std::max(now - session.started, Duration::zero());
    return {{"sid", session.sid},
            {"init", session.errors == 0 && status == "ok"},
            {"started", iso(session.started)},
            {"timestamp", iso(now)},
            {"duration", std::chrono::duration<double>(lasted).count()},
            {"status", status},
            {"errors", session.errors},
            {"attrs", release_attributes(app)}};
}

Json message_event(const App& app, std::string_view message) {
    auto report = event(app, "error");
    report["message"] = message;
    return report;
}

// To be called while the exception is still being handled, since its type and its frames are not
// passed in but looked up here.
Json exception_event(const App& app, std::string_view where, std::string_view what) {
    auto report = event(app, "fatal");
    report["transaction"] = where;
    report["exception"]["values"].push_back({{"type", current_exception_type()},
                                             {"value", what},
                                             {"mechanism", {{"type", "exception"}, {"handled", false}}},
                                             {"stacktrace", {{"frames", frames_of_last_throw()}}}});
    return report;
}

}  // namespace vendarilo::monitoring
