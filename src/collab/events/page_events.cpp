/*
 * Builds the JSON payloads for the page and emits them. Progress and downloads share one event and
 * one base payload, so a download looks like any other step with two byte counts added, while
 * errors go out as an event of their own.
 */
#include "collab/events/page_events.hpp"

namespace vendarilo::collab::events {
namespace {

constexpr std::string_view progress_event = "collab://progress";

Json progress(const std::string& project_id, std::string_view step, std::uint64_t done, std::uint64_t total) {
    return {{"projectId", project_id}, {"step", step}, {"done", done}, {"total", total}};
}

}  // namespace

void emit_progress(App& app, const std::string& project_id, std::string_view step, std::uint64_t done,
                   std::uint64_t total) {
    app.emit(progress_event, progress(project_id, step, done, total));
}

void emit_download(App& app, const std::string& project_id, std::uint64_t done, std::uint64_t total,
                   std::uint64_t bytes_done, std::uint64_t bytes_total) {
    auto payload = progress(project_id, "download", done, total);
    payload["bytesDone"] = bytes_done;
    payload["bytesTotal"] = bytes_total;
    app.emit(progress_event, payload);
}

void emit_error(App& app, const std::optional<std::string>& project_id, std::string_view code,
                std::string_view message) {
    // The "projectId" member is present even when no project is given, so the payload keeps one
    // shape.
    app.emit("collab://error", Json{{"projectId", as_json(project_id)}, {"code", code}, {"message", message}});
}

}  // namespace vendarilo::collab::events
