/*
 * Lets a test play the script over a real socket against a running live link. RawScript connects
 * to the link's port and exchanges newline-ended JSON, and LinkTest starts the link in its
 * constructor with handlers that write into guarded containers, which tests read while the link
 * works. A test usually begins with greeted_script(), sends messages, and calls catch_up() before
 * it checks what they led to.
 */
#pragma once

#include <memory>

#include <poll.h>
#include <sys/socket.h>

#include "base/line_reader.hpp"
#include "base/socket.hpp"
#include "collab/live_link/live_link.hpp"
#include "tests/support/computer.hpp"

namespace vendarilo::test {

/// The script's end of a connection, played by the test byte for byte.
class RawScript {
public:
    explicit RawScript(std::uint16_t port) : socket_(must(connect_to_port(port))) {
        // With this limit a read from a silent application ends in EAGAIN, which read() reports as
        // a test failure instead of blocking for good.
        const timeval limit{.tv_sec = patience / 1s};
        ::setsockopt(socket_.descriptor(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    }

    void write(std::string_view bytes) const { std::ignore = socket_.write_all(bytes); }

    void send(std::string_view type, Json fields = Json::object()) const {
        // These two go in last, so they replace any "v" or "type" among the caller's fields.
        fields.update({{"v", 1}, {"type", type}});
        write(json_text(fields) + '\n');
    }

    /// The next line from the application, or "(closed)".
    std::string read(std::source_location where = std::source_location::current()) {
        // poll() sees only bytes still in the socket, so a line that the reader has already
        // buffered must skip the wait.
        if (!lines_.arrived_line()) await_bytes(where);
        const auto line = lines_.next();
        // Only the timeout fails the test here. Any other error and the end of the stream both
        // come out as "(closed)".
        if (!line && line.error().code == EAGAIN) abandon("the application sent nothing", where);
        return line.value_or(std::nullopt).value_or("(closed)");
    }

    /// Waits until something more arrives, or the application hangs up, without reading it.
    void await_bytes(std::source_location where = std::source_location::current()) const {
        const auto arrived = [&] {
            pollfd wanted{.fd = socket_.descriptor(), .events = POLLIN, .revents = 0};
            // A zero timeout makes this a single look. A hang-up is reported too, although only
            // POLLIN was asked for.
            return ::poll(&wanted, 1, 0) > 0;
        };
        if (!eventually(arrived, where)) abandon("the application sent nothing", where);
    }

    void hang_up() const { shut_down_socket(socket_); }

    /// Ends what the script sends, and goes on listening.
    void end_sending() const { ::shutdown(socket_.descriptor(), SHUT_WR); }

private:
    File socket_;
    LineReader lines_{socket_, 4096};
};

inline constexpr std::string_view hello_ack = R"({"app":"0.0.1","type":"hello_ack","v":1})";

inline Json set_field(const Path& set) { return {{"set", {{"path", set.native()}}}}; }

/// A started link whose events are written down.
class LinkTest : public testing::Test {
protected:
    LinkTest() {
        using collab::live_link::Event;
        // Only the newest script state is kept, while the other events are appended in the order
        // they come.
        collab::live_link::start(
            link, {.changed = [this](const Event::Changed&) { note("changed"); },
                   .script_state = [this](const Event::ScriptState& state) { last_state.exchange(state.message); },
                   .pointer = [this](const Event::Pointer& at) { note(at.peer + " points at " + json_text(at.ptr)); },
                   .saved = [this](const Event::Saved& save) { note(save.path.native() + json_text(save.uids)); }});
    }

    // The handlers write to `events` and `last_state`, which are destroyed before `link` and
    // `computer`, so everything has to stop before any member goes.
    ~LinkTest() override { computer.stop(); }

    /// A script that has said hello and was answered.
    std::unique_ptr<RawScript> greeted_script(const Path& set = "/sets/Song.als") {
        auto script = std::make_unique<RawScript>(must(link.port()));
        auto hello = set_field(set);
        hello.update({{"script", "0.5.1"}, {"live", "12.1"}});
        script->send("hello", hello);
        EXPECT_EQ(script->read(), hello_ack);
        catch_up(*script);
        return script;
    }

    /// Returns once the link has handled all that the script sent so far.
    void catch_up(const RawScript& script, std::source_location where = std::source_location::current()) {
        // A new number for each call keeps the state left by an earlier call from ending this
        // wait.
        const auto mark = ++marks_;
        script.send("session_state", {{"mark", mark}});
        if (!eventually([&] { return member(last_state.copy(), "mark") == mark; }, where)) {
            abandon("the link reads no more", where);
        }
    }

    void await_disconnect(std::source_location where = std::source_location::current()) {
        if (!eventually([&] { return !link.connected(); }, where)) abandon("the link stays connected", where);
    }

    Computer computer;
    ManualClock& clock = computer.network_clock;
    collab::live_link::LiveLink link{computer.app};
    Guarded<std::vector<std::string>> events;
    Guarded<Json> last_state;

private:
    void note(std::string event) { events.lock()->push_back(std::move(event)); }

    int marks_ = 0;
};

}  // namespace vendarilo::test
