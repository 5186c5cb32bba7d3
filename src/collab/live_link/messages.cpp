// What the link does with each message from the script.

#include "base/log.hpp"
#include "collab/live_link/live_link.hpp"

namespace vendarilo::collab::live_link {
namespace {

/// The protocol's own greeting, which does not follow the application's version.
constexpr std::string_view app_greeting = "0.0.1";

std::optional<Path> reported_set(const Json& message) {
    const auto path = text_of(member(member(message, "set"), "path"));
    if (!path || path->empty()) return std::nullopt;
    return *path;
}

}  // namespace

// Only a hello can end the connection from here, when its answer cannot be written. A message of
// an unknown type, or of none, is passed over.
bool LiveLink::handle(const Json& message) {
    const auto type = text_of(member(message, "type"));
    if (type == "hello") return on_hello(message);

    if (type == "pong") {
        keep_alive_.note_pong();
    } else if (type == "saved" || type == "set_changed") {
        on_set_report(message, type == "saved");
    } else if (type == "transport") {
        inner_.lock()->playing = flag_of(member(message, "playing"));
    } else if (type == "error") {
        log_line("[live] script error: {}", json_text(message));
    } else if (type == "probe_result") {
        log_line("[live] probe: {}", json_text(message));
        on_answer(message);
    } else if (type == "sound_result") {
        on_answer(message);
    } else if (type == "session_state") {
        if (listener_.script_state) listener_.script_state({message});
    } else if (type == "pointer") {
        on_pointer(message);
    }
    return true;
}

bool LiveLink::on_hello(const Json& message) {
    // One update takes in the whole hello, so that `wait_for_load` sees the new count together
    // with the set that came with it.
    inner_.update([&](Inner& inner) {
        inner.connected = true;
        inner.script_version = text_of(member(message, "script"));
        inner.live_version = text_of(member(message, "live"));
        inner.set_path = reported_set(message);
        inner.loaded_at = app_.clock.wall_time();
        inner.playing.reset();
        inner.live_since.reset();
        ++inner.hellos;
        // Three hellos on one connection make `hellos` 3 and `connections` 1, hence two loads.
        if (!std::exchange(inner.greeted, true)) ++inner.connections;
    });
    if (!send("hello_ack", {{"app", app_greeting}})) return false;
    announce_change();
    return true;
}

void LiveLink::on_set_report(const Json& message, bool saved) {
    const auto path = reported_set(message);
    // The report is dropped whole: neither the open set nor the save time changes, and no listener
    // is told. Once Live saves over the file, its stamp differs and the report goes through.
    if (path && own_write(*path)) return;
    inner_.update([&](Inner& inner) {
        inner.set_path = path;
        inner.saved_at = app_.clock.wall_time();
    });
    // A save that names its set goes to `saved` alone; a changed set, or a save without a path,
    // goes to `changed`.
    if (!saved || !path) return announce_change();

    emit_snapshot();
    if (!listener_.saved) return;
    Event::Saved event{.path = *path};
    if (const auto& uids = member(message, "uids"); uids.is_object()) event.uids = uids;
    // The handler gets a thread of its own, so that a slow one does not hold up the messages that
    // follow, pongs among them. The event is captured by value because `message` is only borrowed.
    app_.threads.spawn("a save in Live", [this, event = std::move(event)] { listener_.saved(event); });
}

void LiveLink::on_pointer(const Json& message) const {
    const auto peer = text_of(member(message, "peer"));
    if (peer && message.contains("ptr") && listener_.pointer) listener_.pointer({*peer, member(message, "ptr")});
}

void LiveLink::announce_change() const {
    emit_snapshot();
    if (listener_.changed) listener_.changed({});
}

}  // namespace vendarilo::collab::live_link
