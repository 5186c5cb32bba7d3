#include <filesystem>

#include <netinet/in.h>

#include "tests/collab/live_link/link_fixture.hpp"

namespace vendarilo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using Connection = LinkTest;

TEST_F(Connection, TellsThePageOfAHelloAndKeepsWhatItSaidAfterTheScriptIsGone) {
    EXPECT_EQ(failure_of(link.send("follow")), "Live is not connected.");
    // This is 2023-11-14T22:13:20Z, the loadedAt expected below.
    computer.clock.set_wall_time(WallTime(1'700'000'000s));

    const auto script = greeted_script();
    script->send("transport", {{"playing", true}});
    catch_up(*script);
    EXPECT_EQ(link.playing(), true);
    EXPECT_TRUE(link.has_open("/sets/Song.als"));

    script->hang_up();
    // Hanging up is noticed on another thread, so the second event has to be waited for.
    ASSERT_TRUE(eventually([&] { return events.lock()->size() == 2; }));
    auto seen = json(R"({"connected": true, "scriptVersion": "0.5.1", "liveVersion": "12.1", "starting": false,
        "setPath": "/sets/Song.als", "savedAt": null, "loadedAt": "2023-11-14T22:13:20.000Z"})");
    auto gone = seen;
    // The page keeps the last known set with connected turned off, while the link's own questions
    // about playing and the open set stop being answered.
    gone["connected"] = false;
    EXPECT_THAT(computer.page.received("collab://live"), ElementsAre(seen, gone));
    EXPECT_EQ(link.playing(), std::nullopt);
    EXPECT_FALSE(link.has_open("/sets/Song.als"));
    EXPECT_EQ(failure_of(link.send("follow")), "Live is not connected.");
}

TEST_F(Connection, SkipsBadLinesAndGoesOn) {
    const auto script = greeted_script();
    events.lock()->clear();
    // The version must be the whole number 1, so "1" and 1.0 do not pass. The long run of brackets
    // would exhaust the stack of a parser that recurses without a limit. The last pointer lacks
    // its ptr, which is not the same as a null one.
    for (const std::string& line : std::vector<std::string>{
             "", "not json", "\xff\xfe", "[1]", "7", std::string(100'000, '['), R"({"v":2,"type":"hello"})",
             R"({"v":"1","type":"hello"})", R"({"v":1.0,"type":"hello"})", R"({"type":"hello"})", R"({"v":1})",
             R"({"v":1,"type":7})", R"({"v":1,"type":"other"})", R"({"v":1,"type":"sound_result","id":7})",
             R"({"v":1,"type":"pointer","peer":7,"ptr":{}})", R"({"v":1,"type":"pointer","peer":"bo"})"}) {
        script->write(line + '\n');
    }
    // One message arrives in two pieces and ends in a carriage return and a newline, so the link
    // has to join pieces and accept both line endings.
    script->write(R"({"v":1,"type":"poin)");
    script->write("ter\",\"peer\":\"bo\",\"ptr\":null}\r\n");
    catch_up(*script);

    EXPECT_THAT(events.copy(), ElementsAre("bo points at null"));
    EXPECT_EQ(link.hellos(), 1);
}

TEST_F(Connection, ActsOnlyOnWholeLines) {
    RawScript script(must(link.port()));
    script.write(R"({"v":1,"type":"hello","script":"0.5.1"})");
    // Only the sending side is closed, so the script can still see that the link hangs up without
    // an answer to its unfinished line.
    script.end_sending();
    EXPECT_EQ(script.read(), "(closed)");
    EXPECT_EQ(link.hellos(), 0);
}

TEST_F(Connection, EndsOnAnEndlessLineAndThenServesTheScriptThatWaited) {
    const auto first = greeted_script();
    RawScript second(must(link.port()));
    second.send("hello", {{"set", {{"path", ""}}}});
    // The second script has connected and sent its hello, but it stays unanswered while the first
    // one is served.
    catch_up(*first);
    EXPECT_EQ(link.hellos(), 1);

    // A line of exactly 1 MiB still passes. One more byte without a newline ends the connection,
    // so the buffer cannot grow without bound.
    first->write(std::string(1024 * 1024, ' ') + '\n');
    catch_up(*first);
    first->write(std::string(1024 * 1024 + 1, ' '));
    EXPECT_EQ(first->read(), "(closed)");
    EXPECT_EQ(second.read(), hello_ack);
    // An empty path means that no set is open. The second hello names no script version, and the
    // first script's must not linger.
    EXPECT_EQ(link.set_path(), std::nullopt);
    EXPECT_EQ(link.snapshot().script_version, std::nullopt);
}

TEST_F(Connection, IsClosedOnAWebPageThatPostsMessages) {
    RawScript browser(must(link.port()));
    // The body holds valid messages, and bad lines are skipped once a script has been greeted. The
    // connection therefore has to end at the request itself, before the body is read.
    browser.write(
        "POST /any HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\n\r\n"
        "{\"v\":1,\"type\":\"hello\"}\n{\"v\":1,\"type\":\"saved\",\"set\":{\"path\":\"/sets/Other.als\"}}\n");
    EXPECT_EQ(browser.read(), "(closed)");

    const auto script = greeted_script();
    EXPECT_EQ(link.hellos(), 1);
    EXPECT_EQ(link.snapshot().saved_at, std::nullopt);
}

TEST_F(Connection, ReportsSavesButNotTheApplicationsOwnWrite) {
    const auto set = computer.home / "Song.als";
    const auto script = greeted_script();
    events.lock()->clear();
    put_file(set, "ours");
    // Has to come after the write, because the link compares later reports with the file as it is
    // now.
    link.note_own_write(set);
    auto save = set_field(set);
    save["uids"] = {{"tracks", {1}}};

    script->send("saved", save);
    script->send("set_changed", save);
    catch_up(*script);
    EXPECT_THAT(events.copy(), IsEmpty());
    EXPECT_EQ(link.snapshot().saved_at, std::nullopt);
    EXPECT_EQ(link.set_path(), "/sets/Song.als");

    // Different content under the same path makes the next report the user's own save.
    put_file(set, "the user's");
    script->send("saved", save);
    ASSERT_TRUE(eventually([&] { return !events.lock()->empty(); }));
    EXPECT_EQ(member(computer.page.received("collab://live").back(), "setPath"), set.native());
    EXPECT_NE(link.snapshot().saved_at, std::nullopt);

    script->send("set_changed", save);
    // A save without a set gives no path to report, so it counts as a change and clears the known
    // path.
    script->send("saved");
    catch_up(*script);
    EXPECT_THAT(events.copy(), ElementsAre(set.native() + R"({"tracks":[1]})", "changed", "changed"));
    EXPECT_EQ(link.set_path(), std::nullopt);
}

TEST_F(Connection, PingsAndEndsTwentySecondsAfterTheLastPong) {
    const auto script = greeted_script();
    const auto next_ping = [&] {
        clock.elapse(5s);
        return script->read();
    };
    EXPECT_EQ(next_ping(), R"({"id":"1","type":"ping","v":1})");
    EXPECT_EQ(next_ping(), R"({"id":"2","type":"ping","v":1})");
    script->send("pong");
    // Waits until the pong has been read and the full twenty seconds run again. Otherwise the next
    // step could advance the clock against the old deadline.
    clock.await_sleeper(20s);
    for (int ping = 3; ping <= 5; ++ping) EXPECT_EQ(member(json(next_ping()), "id"), std::to_string(ping));
    // Still connected 25 seconds after the hello and 15 after the pong, which came at 10. The next
    // 5 seconds reach the limit at 30.
    catch_up(*script);

    clock.advance(5s);
    await_disconnect();
}

TEST_F(Connection, ReadsAPongBehindABurstOfReportsInTime) {
    const auto script = greeted_script();
    // Leaves five seconds until the connection would end for silence.
    clock.advance(15s);

    const auto report = [](const std::string& set) {
        return json_text(Json{{"v", 1}, {"type", "set_changed"}, {"set", {{"path", set}}}}) + "\n";
    };
    constexpr int reports = 200'000;
    std::string burst;
    for (int number = 0; number < reports; ++number) burst += report("/sets/Song.als");
    burst += report("/sets/Last.als");
    // The pong is queued behind all the reports, so the link reads it only after working through
    // them.
    script->write(burst);
    script->send("pong");
    catch_up(*script);

    // Now 25 seconds have passed since the hello, so the connection stands only if the pong was
    // counted.
    clock.advance(10s);
    catch_up(*script);
    EXPECT_TRUE(link.connected());
    EXPECT_EQ(link.set_path(), "/sets/Last.als");
    // Reports have to be gathered before they reach the page: 200,000 of them may cause fewer than
    // 2,000 updates.
    EXPECT_LT(computer.page.received("collab://live").size(), reports / 100);
}

TEST_F(Connection, OutlastsSilenceWhileItIsPatient) {
    const auto script = greeted_script();
    link.be_patient(660s);
    // The patience of 660 seconds is added to the usual 20.
    clock.await_sleeper(680s);
    clock.advance(600s);
    catch_up(*script);

    // Taking the patience back must also shorten the wait that is already running.
    link.be_patient(0s);
    clock.elapse(20s);
    await_disconnect();
}

TEST_F(Connection, FreesASenderWhenTheScriptHangs) {
    const auto script = greeted_script();
    const Json more_than_a_socket_holds{{"ptr", std::string(16 << 20, 'x')}};
    auto sent = computer.in_background([&] { return link.send("pointer", more_than_a_socket_holds); });
    // Once the first bytes arrive, the send is under way, and it then blocks because the script
    // reads no further.
    script->await_bytes();
    clock.elapse(5s);
    clock.elapse(15s);
    // Ending the connection after 20 seconds of silence has to wake the blocked sender with a
    // failure, or its thread would wait forever.
    EXPECT_THAT(failure_of(sent.get()), testing::StartsWith("Could not send to Live: "));
    await_disconnect();
}

/// This process's socket that listens on the port, if there is one.
std::optional<int> listener_on(std::uint16_t port) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const auto descriptor = parse_integer<int>(entry.path().filename().native());
        sockaddr_in address{};
        socklen_t size = sizeof address;
        int listens = 0;
        socklen_t flag_size = sizeof listens;
        if (!descriptor || ::getsockname(*descriptor, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
            address.sin_family != AF_INET || ntohs(address.sin_port) != port ||
            ::getsockopt(*descriptor, SOL_SOCKET, SO_ACCEPTCONN, &listens, &flag_size) != 0 || listens == 0) {
            continue;
        }
        return descriptor;
    }
    return std::nullopt;
}

TEST_F(Connection, ListensAnewWhenItsSocketBreaks) {
    const auto port = must(link.port());
    // On Linux a listening socket that is shut down refuses every accept.
    ASSERT_EQ(::shutdown(must(listener_on(port)), SHUT_RDWR), 0);
    // The test's link takes whatever port is free.
    ASSERT_TRUE(eventually([&] { return listener_on(link.port().value_or(port)).has_value(); }));
    greeted_script();
}

TEST(Listening, IsTriedAgainWhileThePortIsTaken) {
    Computer computer;
    // Port 0 lets the system pick a free port, which the link is then told to use.
    auto other_program = must(listen_on_port(0));
    computer.app.config.live_link_port = must(port_of(other_program));
    auto& link = computer.own<collab::live_link::LiveLink>(computer.app);
    link.listen({});
    computer.network_clock.elapse(10s);
    // A second sleep of ten seconds shows that the link has tried again and failed, so the check
    // of the port does not come too early.
    computer.network_clock.await_sleeper(10s);
    EXPECT_EQ(link.port(), std::nullopt);

    must(other_program.close());
    // The link tries again only when its sleep ends, so freeing the port is not enough by itself.
    computer.network_clock.advance(10s);
    EXPECT_TRUE(eventually([&] { return link.port() == computer.app.config.live_link_port; }));
}

}  // namespace
}  // namespace vendarilo::test
