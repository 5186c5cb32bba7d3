#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/file.hpp"
#include "base/json_fields.hpp"
#include "base/monitor.hpp"
#include "collab/live_link/events.hpp"
#include "collab/live_link/keep_alive.hpp"
#include "collab/live_link/snapshot.hpp"
#include "collab/transfer/local_files.hpp"
#include "host/app.hpp"
#include "host/lock_order.hpp"

namespace vendarilo::collab::live_link {

/// One check of the script's, with its values as the script gave them.
struct CheckItem {
    Json detail;
    Json name;
    Json ok;

    static auto json_fields() {
        return fields(field("detail", &CheckItem::detail), field("name", &CheckItem::name),
                      field("ok", &CheckItem::ok));
    }
};

/// Why a sound request brought nothing.
struct SoundError {
    enum Kind {
        Refused,
        /// The script stayed connected and did not answer in time.
        Silent,
        Gone,
    };

    Kind kind = Gone;

    /// The script's word for a refusal.
    std::string reason;

    bool operator==(const SoundError&) const = default;
};

/// How much the link has heard of Live at one moment.
struct Heard {
    std::uint64_t hellos = 0;

    /// The connections on which the script has said hello. Its first hello on each tells only what Live has open.
    std::uint64_t connections = 0;

    /// The hellos that tell of a set that Live has loaded: all but the first of each connection.
    std::uint64_t loads() const { return hellos - connections; }
};

/// The application's end of the connection with the remote script inside Ableton Live: what the script last reported,
/// and the way to send it messages. Any thread may use it.
///
/// Every wait here is a limit on another process, so all of them run on the application's `network_clock`.
class LiveLink {
public:
    explicit LiveLink(App& app) : app_(app), keep_alive_(app) {}

    App& app() const { return app_; }

    /// Starts the thread that serves the script. The first try to take the port is made before this returns.
    void listen(Listener listener);

    /// The port that it listens on, which the system chooses when the configured one is 0. Nothing while it has none.
    std::optional<std::uint16_t> port() const;

    Snapshot snapshot() const;
    bool connected() const;

    /// The set that Live had open when the script last named one.
    std::optional<Path> set_path() const;

    /// Whether the script is connected and Live has this set open.
    bool has_open(const Path& set) const;

    /// Nothing until the script has reported Live's transport.
    std::optional<bool> playing() const;

    /// How often the script has said hello, which it does on connecting and whenever Live has loaded a set.
    std::uint64_t hellos() const;

    /// The counts of hellos and of the connections that said them so far, taken together.
    Heard heard() const;

    /// Sends the page "collab://live".
    void emit_snapshot() const;

    /// Writes one line: the object `fields` with the protocol's version and this type.
    Result<> send(std::string_view type, Json fields = Json::object());

    /// Call it after writing a set: reports of that file are ignored for as long as it stays as it is now.
    void note_own_write(const Path& path);

    /// Whether the file is as the application last wrote it in this run.
    bool is_own_write(const Path& path) const { return own_write(path).has_value(); }

    /// Whether the application has replaced the file of the open set and Live has yet to load it. A save would then
    /// bring the old set back.
    bool holds_replaced_set() const;

    /// Keeps the script connected for this long even if it answers no ping, as when Live is busy freezing a track.
    void be_patient(Duration duration) { keep_alive_.be_patient(duration); }

    /// Tells the link whether Live's process exists.
    void note_running(bool running);

    /// Whether a hello after the first `hellos_before` names this set within a minute, or, while Live is still
    /// starting, within six.
    bool wait_for_load(const Path& set, std::uint64_t hellos_before);

    /// Sends a sound request and gives the script's whole answer to it.
    Result<Json, SoundError> ask_sound(Json request, Duration timeout);

    /// Has the script check itself and Live. The last item is named "done".
    Result<std::vector<CheckItem>> run_check(Duration timeout);

private:
    struct Inner {
        std::optional<std::uint16_t> port;
        bool connected = false;
        std::optional<std::string> script_version;
        std::optional<std::string> live_version;
        std::optional<Path> set_path;
        std::optional<WallTime> saved_at;
        std::optional<WallTime> loaded_at;
        std::optional<bool> playing;
        std::uint64_t hellos = 0;
        std::uint64_t connections = 0;

        /// Whether the connection being served has said hello.
        bool greeted = false;

        /// When Live was first seen running without its script.
        std::optional<Instant> live_since;

        /// What has arrived for each request that somebody is waiting on, by its id.
        std::map<std::string, std::vector<Json>> answers;
    };

    struct OwnWrite {
        transfer::FileStamp set_stamp;
        std::uint64_t hellos_before = 0;
    };

    class Awaited;

    std::optional<File> take_port();
    /// Until the clock stops, or the socket breaks and accepts no more.
    void accept_scripts(const File& port);
    void serve_connection(const File& socket);
    void read_messages(const File& socket);

    /// False when the connection is to end.
    bool handle(const Json& message);
    bool on_hello(const Json& message);
    void on_set_report(const Json& message, bool saved);
    void on_answer(const Json& message);
    void on_pointer(const Json& message) const;
    void announce_change() const;

    /// Nothing unless the file is still as the application wrote it.
    std::optional<OwnWrite> own_write(const Path& path) const;

    App& app_;
    Listener listener_;
    KeepAlive keep_alive_;
    Monitor<Inner> inner_{LockOrder::live_link};

    /// The socket being served. Held for the whole of a line, so that lines never mix.
    Guarded<const File*> writer_{LockOrder::live_link_writer};

    Guarded<std::map<std::string, OwnWrite>> own_writes_{LockOrder::own_writes};
};

/// Starts the watch on Live's process and the listener.
void start(LiveLink& link, Listener listener);

/// Hands the set to Live and returns. If Live then does not load it, the page gets "collab://error".
Result<> open_in_live(LiveLink& link, const std::optional<std::string>& project_id, const Path& set);

/// What the user is told when Live has not loaded the set.
std::string not_loaded_sentence(const Path& set);

}  // namespace vendarilo::collab::live_link
