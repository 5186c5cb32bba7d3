/*
 * Checks what leaves the computer in crash reports. The scrubbing tests call the text and event
 * functions directly; the others let a worker thread throw and read the envelopes that reach a
 * local HTTP server. `delivered` flushes the reports first, which also ends the running session,
 * so its lists close with a "session" item. Wall time and waiting both follow the test's clock.
 */
#include "shell/monitoring/monitoring.hpp"

#include <sys/utsname.h>

#include "account/settings.hpp"
#include "shell/monitoring/scrub.hpp"
#include "standins/service/http_server.hpp"
#include "tests/support/computer.hpp"

namespace vendarilo::test {

/// Outside the unnamed namespace, so that a stack trace can name it.
[[gnu::noinline]] void throw_about_a_set() {
    // The message holds a path and an address for the scrubber to find. As the function is not
    // inlined, it has a stack frame of its own.
    throw std::out_of_range("no track in /Users/ana/Song.als for ana@example.com");
}

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

TEST(Scrubbing, TakesPathsAddressesAndFileNamesOutOfText) {
    // A path in quotes runs to the next quote of either kind; without quotes it ends at a space.
    // So "a b.als" after /dav/ gives "[path] [file]": the path stops at "a", and "b.als" is then
    // caught as a file name. A letter right before /Users or right after an extension, "ä"
    // included, prevents a match. The /dav/ route itself stays readable, and so does a query or
    // fragment after it.
    const std::pair<std::string, std::string> cases[] = {
        {"Could not read /Users/ana/Music/Song.als: gone", "Could not read [path] gone"},
        {"open '/Users/ana/My Song.als' failed", "open '[path]' failed"},
        {"open '/Users/ana/My Song.als\" failed", "open '[path]' failed"},
        {"GET /dav/Ana/file.wav#frag", "GET /dav/[path]#frag"},
        {"PUT /drive/dav/Projects/a b.als?x=1", "PUT /drive/dav/[path] [file]?x=1"},
        {R"(C:\Users\ana\Loop.wav missing)", "[path] missing"},
        {R"(\\studio\share\take.txt)", "[path]"},
        {"D:/Samples/Kick 01.wav", "[path] [file]"},
        {"see /private/var/tmp/a.txt now", "see [path] now"},
        {"Loop 1.WAV and kick.aiff", "Loop [file] and [file]"},
        {"bass.mp3s bass.mp3ä", "bass.mp3s bass.mp3ä"},
        {"abc/Users/ana/x", "abc/Users/ana/x"},
        {"x=/Users/ana/a.als", "x=[path]"},
        {"(/Volumes/Drive/Set.als)", "([path]"},
        {"file:///Users/ana/a.als", "file:///Users/ana/[file]"},
        {"Ana@Example.com, bo%40example.org", "[email], [email]"},
        {"\xff /home/ana/x", "\uFFFD [path]"},
        {"", ""},
    };
    for (const auto& [text, scrubbed] : cases) EXPECT_EQ(monitoring::scrub_text(text), scrubbed);
}

TEST(Scrubbing, ReachesEveryFreeTextOfAnEventAndNothingElse) {
    // "a.wav" stands in nearly every place, so the expected event shows which ones are scrubbed.
    // Types, categories, tags and the keys of objects keep it. The user, the request and the
    // device's name are dropped, and the server name becomes a fixed word.
    const auto event = json(R"({
        "user": {"id": 1}, "request": {}, "server_name": "Anas-Mac", "tags": {"t": "a.wav"},
        "message": "a.wav", "transaction": "a.wav", "logentry": {"message": "a.wav", "params": [["a.wav"], 1]},
        "exception": {"values": [{"type": "a.wav", "value": "a.wav"}]},
        "breadcrumbs": {"values": [{"category": "a.wav", "message": "a.wav", "data": {"a.wav": {"x": "a.wav"}}}]},
        "extra": {"a.wav": [null, "a.wav"]}, "contexts": {"device": {"name": "Ana's Mac", "arch": "arm64"}}})");

    EXPECT_EQ(monitoring::scrub_event(event), json(R"({
        "server_name": "desktop", "tags": {"t": "a.wav"},
        "message": "[file]", "transaction": "[file]", "logentry": {"message": "[file]", "params": [["[file]"], 1]},
        "exception": {"values": [{"type": "a.wav", "value": "[file]"}]},
        "breadcrumbs": {"values": [{"category": "a.wav", "message": "[file]", "data": {"a.wav": {"x": "[file]"}}}]},
        "extra": {"a.wav": [null, "[file]"]}, "contexts": {"device": {"arch": "arm64"}}})"));
}

class CrashReports : public testing::Test {
protected:
    CrashReports() {
        // The route and the address must be set before a test calls `init`. The 42 in the address
        // returns in the envelope's path, and the part before the @ is sent as the key.
        receiver.route("POST", "/api/42/envelope/", [](standin::Request&) { return standin::Response{}; });
        app.config.crash_report_dsn = fmt::format("http://0123abcd@127.0.0.1:{}/42", receiver.port());
    }

    // The exception escapes the worker's function, and the join lets the thread end before the
    // test goes on.
    void crash() { app.threads.spawn("the drafts worker", throw_about_a_set).join(); }

    /// The type of each envelope's item, once all have gone out; the run's end among them.
    std::vector<std::string> delivered() {
        // Only the first flush adds a session's end; a further call without new events sends
        // nothing more.
        reports.flush();
        std::vector<std::string> types;
        for (const auto& request : receiver.requests()) types.push_back(type_of(request));
        return types;
    }

    /// The envelopes of one type of item, in the order in which they went out.
    std::vector<standin::Request> requests_of(std::string_view type) {
        std::vector<standin::Request> found;
        for (const auto& request : receiver.requests()) {
            if (type_of(request) == type) found.push_back(request);
        }
        return found;
    }

    static std::string type_of(const standin::Request& request) {
        // The lines of an envelope's body are its header, the item's header and the item itself,
        // so the type is on the line with index 1.
        return must(text_of(member(json(split(request.body, '\n').at(1)), "type")));
    }

    // Declared first and so destroyed last: the server outlives the computer, which owns
    // `reports`.
    standin::HttpServer receiver;
    Computer computer;
    App& app = computer.app;
    monitoring::Monitoring& reports = computer.own<monitoring::Monitoring>(app);
};

TEST_F(CrashReports, AnEscapedExceptionArrivesScrubbedWithTheStackOfItsThrow) {
    reports.init();
    crash();
    // In order: the session starts, the error goes out, the session is sent again with its error
    // count, and the flush ends it.
    ASSERT_THAT(delivered(), ElementsAre("session", "event", "session", "session"));

    const auto request = requests_of("event").at(0);
    EXPECT_EQ(request.path, "/api/42/envelope/");
    EXPECT_THAT(request.header("x-sentry-auth"), HasSubstr("sentry_key=0123abcd"));
    const auto lines = split(request.body, '\n');
    // The length must equal the item's size in bytes.
    EXPECT_EQ(json(lines.at(1))["length"], lines.at(2).size());

    auto event = json(lines.at(2));
    auto& exception = event["exception"]["values"][0];
    EXPECT_EQ(event["release"], "vendarilo-desktop@" + app.config.version);
    EXPECT_EQ(exception["type"], "std::out_of_range");
    EXPECT_EQ(exception["value"], "no track in [path] for [email]");
    // Frames run from the outermost to the innermost, so the last one is where the exception was
    // thrown, not where it was caught.
    EXPECT_EQ(exception["stacktrace"]["frames"].back()["function"], "vendarilo::test::throw_about_a_set()");

    utsname system{};
    ::uname(&system);
    EXPECT_EQ(event["server_name"], "desktop");
    // This is the name of the machine that runs the test, searched for in its JSON form with
    // quotes.
    EXPECT_THAT(request.body, Not(HasSubstr(json_text(system.nodename))));
    EXPECT_THAT(request.body, Not(HasSubstr("/bin/"))) << "the program's folder can name the user";
}

TEST_F(CrashReports, NothingIsSentWhileOffAndEachSwitchOnStartsASession) {
    must(update_settings(app, [](Settings& settings) { settings.crash_reports = false; }));
    // Even the variable that asks for a test error sends nothing while reports are off.
    app.launch.environment["VENDARILO_SENTRY_TEST"] = "";
    reports.init();
    crash();
    EXPECT_THAT(delivered(), ElementsAre());

    // The second call changes nothing: one session starts, and the flush ends it.
    reports.set_enabled(true);
    reports.set_enabled(true);
    EXPECT_THAT(delivered(), ElementsAre("session", "session"));
    reports.set_enabled(false);
    // This error falls between two sessions and is never sent, not even after switching on again.
    crash();
    reports.set_enabled(true);
    EXPECT_THAT(delivered(), ElementsAre("session", "session", "session", "session"));

    std::set<std::string> sessions;
    for (const auto& request : requests_of("session")) {
        sessions.insert(must(text_of(member(json(split(request.body, '\n').at(2)), "sid"))));
    }
    // Four messages with two ids: each session's start and end share one.
    EXPECT_EQ(sessions.size(), 2);
}

TEST_F(CrashReports, AreOnWithoutAHomeFolderWhateverTheFallbackFolderHolds) {
    app.launch.environment.erase("HOME");
    // Without HOME this lands in the fallback folder, and the reports must ignore it and stay on.
    must(update_settings(app, [](Settings& settings) { settings.crash_reports = false; }));
    reports.init();
    EXPECT_THAT(delivered(), ElementsAre("session", "session"));
}

TEST_F(CrashReports, ASessionCountsTheRunsErrorsAndEndsWithIt) {
    computer.clock.set_wall_time(WallTime(1000s));
    reports.init();
    // The session starts at 1000 s, so the error at 1003 s gives a duration of 3 and the end at
    // 1010 s gives 10.
    computer.clock.set_wall_time(WallTime(1003s));
    crash();
    computer.clock.set_wall_time(WallTime(1010s));
    ASSERT_THAT(delivered(), ElementsAre("session", "event", "session", "session"));

    std::vector<std::string> told;
    for (const auto& request : requests_of("session")) {
        // Each text reads status, init, errors, duration; only the first message of a session has
        // init set.
        auto session = json(split(request.body, '\n').at(2));
        EXPECT_EQ(session["sid"], json(split(requests_of("session").at(0).body, '\n').at(2))["sid"]);
        told.push_back(fmt::format("{} {} {} {}", session["status"].get<std::string>(), session["init"].get<bool>(),
                                   session["errors"].get<int>(), session["duration"].get<double>()));
    }
    EXPECT_THAT(told, ElementsAre("ok true 0 0", "ok false 1 3", "exited false 1 10"));
    EXPECT_THAT(delivered(), testing::SizeIs(4)) << "a session ends once";
}

TEST_F(CrashReports, TheTestVariableSendsOneErrorEvenWhenEmpty) {
    app.launch.environment["VENDARILO_SENTRY_TEST"] = "";
    // The wall time in milliseconds ends the test error's message, here 1234.
    computer.clock.set_wall_time(WallTime(1234ms));
    reports.init();

    ASSERT_THAT(delivered(), ElementsAre("session", "event", "session", "session"));
    EXPECT_THAT(requests_of("event").at(0).body, HasSubstr(R"("message":"Sentry test error 1234")"));
}

class CrashReportsToASilentReceiver : public CrashReports {
protected:
    void SetUp() override {
        // The session's first message gets no reply and keeps the sender busy. Waiting until the
        // fault has struck makes sure that later messages queue up behind it.
        receiver.inject(standin::Fault::silence());
        reports.init();
        ASSERT_TRUE(eventually([&] { return receiver.faults_struck() == 1; }));
    }
};

TEST_F(CrashReportsToASilentReceiver, DelayQuittingByTwoSecondsAndDoNotPileUp) {
    // This makes more messages than the queue holds, so some must be dropped.
    for (std::size_t count = 0; count < monitoring::Sender::most_waiting + 5; ++count) crash();

    auto flushed = computer.in_background([&] { reports.flush(); });
    // The flush gives up after two seconds of the test's clock. It runs on another thread, as this
    // one has to move the clock.
    computer.clock.elapse(2s);
    flushed.get();

    receiver.release();
    // The 1 is the message that was already on its way; the others are the full queue.
    EXPECT_EQ(delivered().size(), 1 + monitoring::Sender::most_waiting);
}

TEST_F(CrashReportsToASilentReceiver, AreDroppedWhenTheUserSwitchesOff) {
    crash();
    // The event is still waiting behind the silent request here, and switching off must discard it
    // before the receiver answers again.
    reports.set_enabled(false);
    receiver.release();

    EXPECT_THAT(delivered(), Not(Contains("event")));
}

}  // namespace
}  // namespace vendarilo::test
