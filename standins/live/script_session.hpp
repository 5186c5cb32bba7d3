#pragma once

#include <map>
#include <memory>
#include <string>

#include "base/guarded.hpp"
#include "standins/engine/toy_set.hpp"
#include "standins/live/relay_seat.hpp"

namespace vendarilo::standin {

class Live;

/// The remote script's side of live work. It shares who is there, their pointers and their sounds, but no edits.
///
/// Every track with a plug-in has a sound row, whose id is `track_id` of its name. The row is `own` unless this
/// computer lacks the plug-in.
class ScriptSession {
public:
    explicit ScriptSession(Live& live) : live_(live) {}
    ~ScriptSession() { end(); }

    static std::string track_id(std::string_view name);

    /// Acts on the application's messages about live work, and passes over all others.
    void on_message(const Json& message);

    /// Leaves the room, and reports no more.
    void end();

    /// Tells the room what this person is doing in Live: the "state" of their row in the roster.
    Result<> show_state(const Json& state);

    /// Whether it has a seat in a room, whose thread waits where a test cannot see.
    bool seated() const { return *seat_.lock() != nullptr; }

    /// The shared sounds that play here: for each track id, the "paths" that the application gave.
    std::map<std::string, Json> placed() const { return state_.lock()->placed; }

private:
    struct State {
        Json peer;
        Json role;
        Json following;

        /// The relay's last document; null until the room is joined.
        Json room;
        Json last_report;
        std::map<std::string, Json> placed;
    };

    void begin(const Json& session);
    Result<> post(std::string_view action, const Json& body);
    void on_room(const Result<Json>& room);
    void pass_pointers_on(const State& state, const Json& room);
    void report(State& state);

    // In script_sounds.cpp. A failure is the script's reason word.
    Json sound_rows(const State& state) const;
    void answer_sound(const Json& request);
    Result<Json> do_sound_step(const std::string& step, const Json& request);
    Result<Json> start_sharing(const ToySet& set, const ToyTrack& track);
    Result<> place(const std::string& track, const Json& paths);

    Live& live_;
    Guarded<State> state_;

    /// The seat's thread takes `state_`, so this one is never taken while that is held.
    Guarded<std::unique_ptr<RelaySeat>> seat_;
};

}  // namespace vendarilo::standin
