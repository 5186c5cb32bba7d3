/*
 * Builds the envelope text on the caller's thread and posts it from one spawned thread. `send`
 * appends to a queue, `take_next` moves the oldest text out and marks a delivery as under way, and
 * `deliver_forever` takes that mark back once the request has returned, whatever its result.
 * `flush` needs both the queue and the mark, because an empty queue can still mean a request in
 * progress.
 */
#include "shell/monitoring/sender.hpp"

#include "base/http.hpp"
#include "base/url.hpp"

namespace vendarilo::monitoring {
namespace {

/// A header line for the envelope, one for its item, and the item.
std::string envelope(std::string_view type, const Json& item) {
    auto header = Json::object();
    if (const auto id = text_of(member(item, "event_id"))) header["event_id"] = *id;
    // Serialised once, so that the length in the item's header counts the very bytes that follow
    // it.
    const auto payload = json_text(item);
    return fmt::format("{}\n{}\n{}\n", json_text(header), json_text(Json{{"type", type}, {"length", payload.size()}}),
                       payload);
}

}  // namespace

std::optional<Destination> Destination::parse(std::string_view dsn) {
    const auto url = Url::parse(dsn);
    if (!url || url->user.value_or("").empty() || url->path.ends_with('/')) return std::nullopt;

    // The split is at the last slash, so a path before the project is kept: `/a/b/42` becomes
    // `/a/b/api/42/envelope/`.
    const auto project = url->path.rfind('/');
    const auto port = url->port ? fmt::format(":{}", *url->port) : "";
    return Destination{fmt::format("{}://{}{}{}/api{}/envelope/", url->scheme, url->host, port,
                                   url->path.substr(0, project), url->path.substr(project)),
                       *url->user};
}

Sender::Sender(App& app, std::string dsn) : app_(app), dsn_(std::move(dsn)) {
    app.threads.spawn("the crash-report sender", [this] { deliver_forever(); });
}

void Sender::send(std::string_view type, const Json& item) {
    queue_.update([text = envelope(type, item)](Queue& queue) {
        // When 30 envelopes wait, the new one is dropped and the earlier ones stay.
        if (queue.envelopes.size() < most_waiting) queue.envelopes.push_back(text);
    });
}

void Sender::drop_waiting() {
    queue_.update([](Queue& queue) { queue.envelopes.clear(); });
}

void Sender::flush(Duration limit) {
    queue_.wait_for(app_.clock, limit, [](const Queue& queue) { return queue.envelopes.empty() && !queue.delivering; });
}

void Sender::deliver_forever() {
    const auto destination = Destination::parse(dsn_);
    const auto authorization = fmt::format("Sentry sentry_version=7, sentry_key={}, sentry_client=vendarilo-desktop/{}",
                                           destination ? destination->public_key : "", app_.config.version);
    while (auto body = take_next()) {
        // Without a destination the queue is still emptied, so that `flush` does not sit out its
        // limit.
        if (destination) {
            std::ignore = HttpClient(app_.network_clock, {.total = 30s})
                              .send({.method = "POST",
                                     .url = destination->envelope_url,
                                     .headers = {{"Content-Type", "application/x-sentry-envelope"},
                                                 {"X-Sentry-Auth", authorization}},
                                     .body = std::move(*body)});
        }
        queue_.update([](Queue& queue) { queue.delivering = false; });
    }
}

std::optional<std::string> Sender::take_next() {
    std::optional<std::string> next;
    queue_.wait(app_.clock, [&](Queue& queue) {
        if (queue.envelopes.empty()) return false;
        next = std::move(queue.envelopes.front());
        queue.envelopes.pop_front();
        // Set in the same update as the removal, so `flush` cannot find the queue empty and the
        // mark still unset.
        queue.delivering = true;
        return true;
    });
    return next;
}

}  // namespace vendarilo::monitoring
