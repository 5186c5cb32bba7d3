/*
 * Plays the part of Live with its remote script: holds a toy set, loads, edits and saves it, and
 * tells the application about it. Control requests and key presses come in through `control_`, the
 * application's messages through `script_`, each on their own threads, and they meet in `state_`.
 * Each loaded set or new connection is announced with a hello, and an acknowledgement counts it
 * off. Where both locks are needed, `state_` is taken before the connection's own.
 */
#include "standins/live/live.hpp"

#include <algorithm>

#include "base/atomic_file.hpp"
#include "base/digest.hpp"
#include "base/json_record.hpp"
#include "base/log.hpp"
#include "standins/engine/engine_control.hpp"

namespace vendarilo::standin {
namespace {

constexpr Duration greeting_limit = 60s;

using Shortcut = std::pair<std::uint16_t, std::uint64_t>;
// A press must match in both code and modifiers, so one more modifier makes it a different key.
constexpr Shortcut save_shortcut{1, 0x100000};
constexpr Shortcut freeze_shortcut{3, 0x1a0000};

Json set_field(const std::optional<Path>& path) { return {{"path", path.value_or("").native()}}; }

}  // namespace

// The connection's thread starts while `script_` is being built, but it connects only once
// connect() asks for it, so no handler meets a half-built object.
Live::Live(Options options)
    : options_(std::move(options)),
      script_(options_.port, {.opened = [this] { on_connection(true); },
                              .message = [this](const Json& message) { on_message(message); },
                              .closed = [this] { on_connection(false); }}) {
    add_requests();
    desktop.add_requests(control_, std::bind_front(&Live::press_key, this));
}

Live::~Live() {
    // Stopping the clock ends the waits in load and disconnect. Their control threads can then
    // finish, and close can join them. `script_` stops last, since those requests still send
    // through it.
    clock_.stop();
    control_.close();
    script_.stop();
}

Result<> Live::launch() { return control_.open(options_.home); }

void Live::connect() { script_.set_wanted(true); }

void Live::disconnect() {
    script_.set_wanted(false);
    // Waits for the `closed` handler, so this must not be called on the connection's own thread,
    // which runs that handler.
    state_.wait(clock_, [](const State& state) { return !state.connected; });
}

// on_connection sets `connected` and counts the first hello in one update, so this cannot succeed
// before that hello has been acknowledged.
bool Live::await_greeting() {
    return state_.wait_for(clock_, greeting_limit,
                           [](const State& state) { return state.connected && state.unanswered_hellos == 0; });
}

Result<> Live::start() {
    TRY(launch());
    connect();
    if (!await_greeting()) return fail("The application did not answer on port {}.", options_.port);
    return {};
}

// Clears the settings of plug-ins that this Live lacks, in memory only. The file loses them at the
// next save.
Result<ToySet> Live::read_as_loaded(const Path& set) const {
    auto loaded = TRY(ToySet::read(set));
    for (auto& track : loaded.tracks) {
        for (auto& plugin : track.plugins) {
            if (lacks_plugin(plugin.name)) plugin.data.clear();
        }
    }
    return loaded;
}

Result<> Live::load(const Path& set) {
    // Read before the state is touched, so a file that cannot be read leaves the current set open.
    auto loaded = TRY(read_as_loaded(set));
    state_.update([&](State& state) {
        state.path = set;
        state.set = std::move(loaded);
        state.playing = false;
        if (state.connected) say_hello(state);
    });
    // Outside the update, because on_message needs the state to count the acknowledgement. Without
    // a connection the count is zero and this returns at once. Running out of time is not an
    // error: the set is loaded either way.
    state_.wait_for(clock_, greeting_limit, [](const State& state) { return state.unanswered_hellos == 0; });
    return {};
}

Result<> Live::load_and_save(const Path& set, const std::function<void(ToySet&)>& change) {
    auto loaded = TRY(read_as_loaded(set));
    // The change works on a set that nobody else sees yet. Only when it is on disk does it replace
    // the open one, in one step with its hello and "saved" messages.
    change(loaded);
    ++loaded.saves;
    TRY(loaded.write(set));
    state_.update([&](State& state) {
        state.path = set;
        state.set = std::move(loaded);
        state.playing = false;
        if (state.connected) say_hello(state);
        script_.send("saved", {{"set", set_field(set)}, {"uids", state.set.uids()}});
    });
    state_.wait_for(clock_, greeting_limit, [](const State& state) { return state.unanswered_hellos == 0; });
    return {};
}

std::optional<Path> Live::set_path() const { return state_.lock()->path; }

ToySet Live::set() const { return state_.lock()->set; }

// `change` runs while the state is locked, so it should use the set it is given and not call back
// into Live.
void Live::edit(const std::function<void(ToySet&)>& change) { change(state_.lock()->set); }

void Live::edit_track(std::string_view name, std::string notes) {
    state_.lock()->set.track(name).notes = std::move(notes);
}

Result<> Live::save() {
    const auto path = set_path();
    if (!path) return fail("The set has no file yet.");
    return save_as(*path);
}

Result<> Live::save_as(const Path& set) {
    // Held through the write and the messages, so that no edit slips in between the file and the
    // uids that are reported.
    const auto state = state_.lock();
    ++state->set.saves;
    TRY(state->set.write(set));
    // The exchange gives the former path. "set_changed" goes out only when that was another one or
    // none, and before "saved".
    if (std::exchange(state->path, set) != set) script_.send("set_changed", {{"set", set_field(set)}});
    script_.send("saved", {{"set", set_field(set)}, {"uids", state->set.uids()}});
    return {};
}

bool Live::lacks_plugin(const std::string& name) const {
    // Asked anew on each call, so a change to the list counts from the next load on.
    const auto missing = EngineControl(options_.home).missing_plugins();
    return std::ranges::find(missing, name) != missing.end();
}

bool Live::playing() const { return state_.lock()->playing; }

void Live::set_playing(bool playing) {
    const auto state = state_.lock();
    state->playing = playing;
    // Sent under the lock, so that messages go out in the order in which the state changed.
    script_.send("transport", {{"playing", playing}});
}

void Live::press_key(std::uint16_t key_code, std::uint64_t modifiers) {
    const Shortcut pressed{key_code, modifiers};
    const auto broken = faults.copy();
    // Starts out as success, so a key that matches neither shortcut does nothing. A key press has
    // no reply, and a failure goes to the log.
    Result<> done;
    if (pressed == save_shortcut && !broken.ignores_save_key) done = save();
    if (pressed == freeze_shortcut && !broken.ignores_freeze_key) done = toggle_freeze();
    if (!done) log_line("[stand-in Live] {}", done.error());
}

void Live::select_track(std::string name) { state_.lock()->selected_track = std::move(name); }

Result<> Live::toggle_freeze() {
    const auto state = state_.lock();
    // track() below would add a missing track, so the selection is checked first.
    if (!state->path || !state->set.find(state->selected_track)) return fail("No track of a saved set is selected.");

    auto& track = state->set.track(state->selected_track);
    // Empties the list in both cases. A track that was frozen is now thawed, and that is all; one
    // that was not goes on to be frozen.
    if (!std::exchange(track.frozen, {}).empty()) return {};
    const auto audio = fmt::format("the sound of {}: {}", track.name, track.notes);
    // The name comes from the digest of the track's name and notes: freezing the same work again
    // gives the same file, other notes another one.
    const auto file = fmt::format("Samples/Processed/Freeze/{}.wav", hex(sha256(audio)).substr(0, 16));
    // Written before the track refers to it, so a failed write leaves the track unfrozen.
    TRY(write_atomic(state->path->parent_path() / file, audio));
    track.frozen = {{.file = file}};
    return {};
}

// The caller holds the state's lock and has checked that there is a connection. Without one the
// message would be lost, and its count would stay up.
void Live::say_hello(State& state) {
    ++state.unanswered_hellos;
    script_.send(
        "hello",
        {{"script", options_.script_version}, {"live", options_.live_version}, {"set", set_field(state.path)}});
    script_.send("transport", {{"playing", state.playing}});
}

void Live::on_connection(bool connected) {
    // Ends the session before `connected` turns false, so that it is over when disconnect()
    // returns.
    if (!connected) session_.end();
    state_.update([&](State& state) {
        state.connected = connected;
        // Hellos of an earlier connection get no answer any more. Clearing the count also releases
        // a load that waits for one when the line drops.
        state.unanswered_hellos = 0;
        if (connected) say_hello(state);
    });
}

void Live::on_message(const Json& message) {
    const auto& type = member(message, "type");
    if (type == "hello_ack") {
        // Counts rather than flags: after two quick loads, the first acknowledgement leaves one
        // hello open. The floor of zero keeps a surplus one from hiding a later hello.
        state_.update([](State& state) { state.unanswered_hellos = std::max(state.unanswered_hellos - 1, 0); });
    } else if (type == "ping") {
        script_.send("pong", {{"id", member(message, "id")}});
    } else if (type == "probe") {
        answer_probe(member(message, "id"));
    } else {
        session_.on_message(message);
    }
}

void Live::answer_probe(const Json& id) {
    if (faults.copy().ignores_probes) return;
    script_.send("probe_result", {{"id", id}, {"name", "tracks"}, {"ok", true}, {"detail", set().tracks.size()}});
    // "done" closes the list of results. The fault turns only this one to false, while "tracks"
    // still reports success.
    script_.send("probe_result", {{"id", id}, {"name", "done"}, {"ok", !faults.copy().fails_probes}});
}

Json Live::status() const {
    // One lock for all fields, so that they describe the same moment.
    const auto state = state_.lock();
    return {{"connected", state->connected},
            {"playing", state->playing},
            {"set", as_json(state->path)},
            {"tracks", state->set.outline()}};
}

void Live::add_requests() {
    using Arguments = ControlSocket::Arguments;
    // Each of these answers with the status that it leaves behind.
    const auto add = [this](const std::string& usage, auto act) {
        control_.add(usage, [this, act](const Arguments& arguments) -> Result<Json> {
            // Actions return nothing or a Result. A failed Result becomes the answer in place of
            // the status, which is taken after the action and thus shows its effect.
            if constexpr (std::is_void_v<decltype(act(arguments))>) {
                act(arguments);
            } else {
                TRY(act(arguments));
            }
            return status();
        });
    };
    add("status", [](const Arguments&) {});
    add("load SET",
        [this](const Arguments& words) { return faults.copy().ignores_opens ? Result<>() : load(words[0]); });
    add("edit TRACK NOTES", [this](const Arguments& words) { edit_track(words[0], words[1]); });
    add("remove TRACK", [this](const Arguments& words) { state_.lock()->set.remove_track(words[0]); });
    add("save", [this](const Arguments&) { return save(); });
    add("save-as SET", [this](const Arguments& words) { return save_as(words[0]); });
    add("play", [this](const Arguments&) { set_playing(true); });
    add("stop", [this](const Arguments&) { set_playing(false); });
    add("show-state JSON",
        [this](const Arguments& words) -> Result<> { return session_.show_state(TRY(parse_json(words[0]))); });
    add("connect", [this](const Arguments&) { connect(); });
    add("disconnect", [this](const Arguments&) { disconnect(); });
}

}  // namespace vendarilo::standin
