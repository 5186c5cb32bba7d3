/*
 * Answers questions about the link from the state behind `inner_`, which the message handlers fill
 * in, and remembers which files the application wrote itself. Each query locks for its own read,
 * so two calls in a row may see different states; `heard` and `snapshot` take their several values
 * at one moment. The own-write stamps lie behind a second lock, and `holds_replaced_set` joins
 * them with the hello count to tell whether Live has spoken since the write.
 */
#include "collab/live_link/live_link.hpp"

#include "collab/store/paths.hpp"

namespace vendarilo::collab::live_link {
namespace {

constexpr Duration longest_start = 360s;
constexpr Duration longest_load = 60s;

std::optional<std::string> iso_of(const std::optional<WallTime>& time) {
    if (!time) return std::nullopt;
    return iso(*time);
}

bool names(const std::optional<Path>& reported, const Path& set) { return reported && same_path(*reported, set); }

}  // namespace

std::optional<std::uint16_t> LiveLink::port() const { return inner_.lock()->port; }

Snapshot LiveLink::snapshot() const {
    const auto inner = inner_.lock();
    // First seen at second 0, Live counts as launched lately through second 359, and no longer at
    // 360 even if no script has connected.
    const bool launched_lately = inner->live_since && app_.network_clock.now() - *inner->live_since < longest_start;
    return {.connected = inner->connected,
            .script_version = inner->script_version,
            .live_version = inner->live_version,
            .set_path = inner->set_path ? std::optional(path_text(*inner->set_path)) : std::nullopt,
            .saved_at = iso_of(inner->saved_at),
            .loaded_at = iso_of(inner->loaded_at),
            .starting = !inner->connected && launched_lately};
}

bool LiveLink::connected() const { return inner_.lock()->connected; }

std::optional<Path> LiveLink::set_path() const { return inner_.lock()->set_path; }

bool LiveLink::has_open(const Path& set) const {
    const auto inner = inner_.lock();
    return inner->connected && names(inner->set_path, set);
}

std::optional<bool> LiveLink::playing() const { return inner_.lock()->playing; }

std::uint64_t LiveLink::hellos() const { return inner_.lock()->hellos; }

Heard LiveLink::heard() const {
    const auto inner = inner_.lock();
    return {.hellos = inner->hellos, .connections = inner->connections};
}

void LiveLink::emit_snapshot() const { app_.emit("collab://live", snapshot()); }

void LiveLink::note_own_write(const Path& path) {
    const auto set_stamp = transfer::file_stamp(path);
    if (!set_stamp) return;
    const OwnWrite write{*set_stamp, hellos()};
    (*own_writes_.lock())[path_key(path)] = write;
}

std::optional<LiveLink::OwnWrite> LiveLink::own_write(const Path& path) const {
    const auto set_stamp = transfer::file_stamp(path);
    const auto written = own_writes_.lock();
    const auto own = written->find(path_key(path));
    // A file that has since changed or vanished no longer matches its stamp, so the entry stops
    // counting without being erased.
    if (own == written->end() || own->second.set_stamp != set_stamp) return std::nullopt;
    return own->second;
}

bool LiveLink::holds_replaced_set() const {
    const auto set = set_path();
    const auto write = set ? own_write(*set) : std::nullopt;
    // For a set written at count 4, this holds while the count is 4; hello number 5 ends it,
    // whichever set it names.
    return write && write->hellos_before == hellos();
}

void LiveLink::note_running(bool running) {
    const auto inner = inner_.lock();
    if (inner->connected || !running) {
        inner->live_since.reset();
    } else if (!inner->live_since) {
        // Set once for each launch. The process watch calls this again and again, and renewing the
        // time would keep `starting` true for as long as Live ran.
        inner->live_since = app_.network_clock.now();
    }
}

bool LiveLink::wait_for_load(const Path& set, std::uint64_t hellos_before) {
    auto& clock = app_.network_clock;
    const auto loaded = [&](const Inner& inner) { return inner.hellos > hellos_before && names(inner.set_path, set); };
    const auto give_up = clock.now() + longest_start;
    // A round lasts 60 s. If it passes without the hello, a Live that is connected or long running
    // ends the wait, while one still starting gets further rounds until 360 s after the call.
    while (!inner_.wait_for(clock, longest_load, loaded)) {
        if (clock.stopped() || !snapshot().starting || clock.now() >= give_up) return false;
    }
    return true;
}

}  // namespace vendarilo::collab::live_link
