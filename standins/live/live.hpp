#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "standins/engine/toy_set.hpp"
#include "standins/live/app_connection.hpp"
#include "standins/live/control_socket.hpp"
#include "standins/live/desktop.hpp"
#include "standins/live/script_session.hpp"

namespace vendarilo::standin {

/// Ableton Live with our remote script, as far as the application can tell. It holds one toy set, speaks to the
/// application over TCP, and takes requests on its home folder's control socket, which is how the stand-in `open` and
/// `pgrep` find it. Any thread may use it.
///
///     Live live({.home = home, .port = port});
///     must(live.start());
///     must(live.load(set));
///     live.edit_track("Bass", "C G Am");
///     must(live.save());
class Live {
public:
    struct Options {
        Path home;
        std::uint16_t port = 47931;
        std::string script_version = "0.5.1";
        std::string live_version = "12.1.5";
    };

    /// What can go wrong in Live.
    struct Faults {
        /// Sets that the system hands it stay unopened, as behind a dialog.
        bool ignores_opens = false;
        bool ignores_save_key = false;
        bool ignores_freeze_key = false;
        bool fails_probes = false;
        bool ignores_probes = false;

        /// The script joins no room and reports nothing.
        bool ignores_sessions = false;

        /// Both by the "do" of a sound request; a refusal with its reason word.
        std::map<std::string, std::string> refused_sound_steps;
        std::set<std::string> unanswered_sound_steps;
    };

    explicit Live(Options options);
    ~Live();

    /// Live runs from here on, and its script has yet to connect.
    Result<> launch();

    /// The script connects as soon as the application listens, and again whenever it loses the connection.
    void connect();
    void disconnect();

    /// Waits until the application has answered every hello. False when that takes more than a minute.
    bool await_greeting();

    /// Launches, connects and waits for the application's answer.
    Result<> start();

    /// Drops unsaved edits. While the script is connected, it returns once the application knows of the set.
    Result<> load(const Path& set);

    /// Loads the set, changes it and saves it, all before the application can have heard of the load: the file is
    /// written first, and the hello and the save's report follow one after the other.
    Result<> load_and_save(const Path& set, const std::function<void(ToySet&)>& change);

    /// Nothing until a set was loaded or saved.
    std::optional<Path> set_path() const;

    /// The set as it is in Live, with its unsaved edits.
    ToySet set() const;
    void edit(const std::function<void(ToySet&)>& change);

    /// Adds the track if the set has none of that name.
    void edit_track(std::string_view name, std::string notes);

    /// Writes the set and reports the save.
    Result<> save();
    Result<> save_as(const Path& set);

    bool playing() const;
    void set_playing(bool playing);

    /// As `EngineControl` was told for this home folder. A set is loaded without the data of such a plug-in.
    bool lacks_plugin(const std::string& name) const;

    /// A key going down while Live is in front. It knows Cmd+S, and Cmd+Option+Shift+F for the selected track.
    void press_key(std::uint16_t key_code, std::uint64_t modifiers);
    void select_track(std::string name);

    Guarded<Faults> faults;
    Desktop desktop;

    /// For sending any message as the script, and seeing what the application sent.
    AppConnection& script() { return script_; }

    ScriptSession& session() { return session_; }

    /// For adding requests.
    ControlSocket& control() { return control_; }

    /// The threads that it runs, each with the clock it waits on, for a test that wants to know when nothing moves.
    /// A seat in a relay room runs a thread of its own besides, while `session().seated()`.
    struct Waits {
        const Threads& threads;
        const Clock& clock;
    };
    std::vector<Waits> waits() const {
        return {{script_.threads(), script_.clock()}, {control_.threads(), control_.clock()}};
    }

private:
    /// The set as Live reads it from the file.
    Result<ToySet> read_as_loaded(const Path& set) const;

    struct State {
        std::optional<Path> path;
        ToySet set;
        std::string selected_track;
        bool playing = false;
        bool connected = false;
        int unanswered_hellos = 0;
    };

    void add_requests();
    Json status() const;
    void say_hello(State& state);
    void on_connection(bool connected);
    void on_message(const Json& message);
    void answer_probe(const Json& id);
    Result<> toggle_freeze();

    Options options_;
    Clock clock_;
    Monitor<State> state_;
    AppConnection script_;
    ScriptSession session_{*this};
    ControlSocket control_;
};

}  // namespace vendarilo::standin
