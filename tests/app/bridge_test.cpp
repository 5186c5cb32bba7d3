/*
 * Drives the running application through its page and checks which documents may call commands or
 * receive events, and how calls are answered. A page reaches the desktop side through
 * __VENDARILO__, which exchanges "vendarilo:call" and "vendarilo:message" events with it. The
 * fixture supplies the service, a second server of another origin and a signed-in computer; tests
 * load or embed pages from these and compare what gets through. Refusals are checked twice over:
 * by the answer, and by a setting that a call would have changed.
 */
#include "standins/live/live.hpp"
#include "tests/app/harness/real_computer.hpp"

namespace vendarilo::test {
namespace {

using standin::Fault;
using testing::HasSubstr;
using testing::StartsWith;

/// Keeps all that reaches the document from the desktop side, asked for or not.
constexpr auto eavesdrop = R"(
    window.overheard = [];
    addEventListener("vendarilo:message", ({ detail }) => overheard.push(JSON.parse(detail)));)";
// Answers to calls also arrive as messages, so only those with a payload are counted as events.
constexpr auto events_overheard = R"(overheard.filter((message) => "payload" in message).length)";

void serve_page(standin::HttpServer& server, const std::string& path, const std::string& html,
                standin::Fields headers = {}) {
    // Set last, so it replaces any content type among the given headers. The route copies headers
    // and text, which lets both outlive this call.
    headers["Content-Type"] = "text/html";
    server.route("GET", path, [=](auto&) { return standin::Response{.headers = headers, .body = html}; });
}

/// The most memory that the process has held so far, in MiB.
long peak_mib(pid_t process) {
    // VmHWM is a high-water mark in kB, so a spike between two readings still counts. The 6 skips
    // "VmHWM:", and stol passes over the blanks and stops before the unit: "VmHWM:   204800 kB"
    // gives 204800 / 1024 = 200.
    const auto status = content_of(fmt::format("/proc/{}/status", process));
    const auto line = status.substr(status.find("VmHWM:") + 6);
    return std::stol(line) / 1024;
}

// Signs in but does not start the application, so a test can still stop the service, add pages or
// change the environment first. Tests call start() when they are ready.
class Bridge : public testing::Test {
protected:
    Bridge() {
        serve_page(service, "/plain", "<p>A page without scripts</p>");
        ann.sign_in();
    }

    void start() {
        ann.start();
        ann.page.await_path("/app");
    }

    /// When it returns, "collab://live" has been sent and has reached whoever gets it.
    void cause_events() {
        standin::Live live({.home = ann.home(), .port = ann.live_link_port()});
        must(live.start());
        // The connection is dropped and made again so that there is a change to report, even if
        // the first connection was established earlier.
        live.disconnect();
        live.connect();
        ASSERT_TRUE(live.await_greeting());
        // The round trip lets events sent before it arrive ahead of its answer. The result is
        // ignored because a page that is shut out gets a refusal here.
        std::ignore = ann.page.invoke("desktop_info");
    }

    // Waits for the exact address as well as a complete document, since the old document may be
    // complete too. The address must be spelled as the browser reports it.
    void arrive_at(const std::string& address) {
        must(ann.page.load(address));
        ann.page.await(
            fmt::format(R"(location.href === {} && document.readyState === "complete")", json_text(address)));
    }

    void expect_shut_out();

    // Reads the file instead of asking the page, which may not be allowed to ask. The match
    // depends on the spacing with which the settings are written.
    bool crash_reports_are_on() const { return contains(content_of(ann.settings_file()), R"("crash_reports": true)"); }

    // The service is declared before the computer, whose constructor takes it.
    standin::Service service;
    standin::HttpServer elsewhere;
    RealComputer ann{service};
};

/// The page shown gets neither a command nor an event through, not even while a page of the service is about to load.
void Bridge::expect_shut_out() {
    must(ann.page.evaluate(eavesdrop));
    EXPECT_EQ(failure_of(ann.page.invoke("desktop_info")), "Command desktop_info not allowed by ACL");
    EXPECT_EQ(must(ann.page.evaluate(R"(await __VENDARILO__.listen("collab://live", () => {}).catch(String))")),
              "Command plugin:event|listen not allowed by ACL");
    // The listener set up above would record an event even though the page's own subscription was
    // refused.
    cause_events();
    EXPECT_EQ(must(ann.page.evaluate(events_overheard)), 0);

    // A page cannot be asked anything while a load is pending, so it reports by itself.
    service.start();
    service.clear_requests();
    // Holding back the answer to /app keeps the navigation pending, so the old document goes on
    // running while the address of the service is already being loaded.
    service.inject(Fault::silence(), {"GET /app"});
    // Calls without pause and reports each outcome as a request path: /refused for a rejection,
    // another path for an answer. One call getting through would also switch the crash reports
    // off, which the last line of this method would notice.
    must(ann.page.evaluate(fmt::format(R"(
        (async () => {{
            for (;;) {{
                const outcome = await __VENDARILO__.invoke("set_crash_reports", {{ on: false }}).catch(() => "refused");
                await fetch("{}/" + outcome, {{ mode: "no-cors" }});
            }}
        }})(); 0)",
                                       elsewhere.origin())));
    // Runs on its own thread, because this one has to watch the requests while the load is held
    // up.
    auto leaving = std::async(std::launch::async, [&] { ann.page.follow(service.origin() + "/app"); });
    EXPECT_TRUE(eventually([&] { return !service.requests("GET /app").empty(); }));
    // Cleared only after the request for /app was seen, so that the five refusals counted next
    // belong to the time of the pending load.
    elsewhere.clear_requests();
    EXPECT_TRUE(eventually([&] { return elsewhere.requests("GET /refused").size() >= 5; }));
    service.release();

    leaving.get();
    // The method ends on /app, a page of the service, and callers rely on that for their next
    // step.
    ann.page.await_path("/app");
    EXPECT_TRUE(crash_reports_are_on());
}

/// It gets no relay, and so has no way to the desktop side at all.
TEST_F(Bridge, ShutsOutTheCheckPage) {
    service.stop();
    ann.start();
    // The optional chaining yields undefined until the button exists, and the comparison then
    // stays false, so the wait goes on.
    ann.page.await(R"(document.getElementById("retry")?.disabled === false)");
    EXPECT_EQ(must(ann.page.evaluate("typeof __VENDARILO__")), "undefined");
}

TEST_F(Bridge, ShutsOutPagesThatOnlyBorrowTheServicesOrigin) {
    // A sandbox without allow-same-origin gives the document an opaque origin, although its
    // address is one of the service.
    serve_page(service, "/upload", "<p>Somebody's file</p>", {{"Content-Security-Policy", "sandbox allow-scripts"}});
    start();

    ann.page.follow("about:blank");
    ann.page.await(R"(location.href === "about:blank")");
    expect_shut_out();

    // The blob is created while /app is shown, as expect_shut_out leaves it, so its address
    // carries the service's origin.
    ann.page.follow(
        must(text_of(must(ann.page.evaluate(R"(URL.createObjectURL(new Blob([""], { type: "text/html" })))")))));
    ann.page.await(R"(location.protocol === "blob:")");
    expect_shut_out();

    arrive_at(service.origin() + "/upload");
    expect_shut_out();
}

TEST_F(Bridge, ShutsOutAForeignFrameInTheServicesPage) {
    // The frame tries both its own window and its parent, by a raw event and by the ordinary call.
    // Touching a parent of another origin throws, hence the separate try blocks. When asked, it
    // reports the types of the two names it sees and how many messages it overheard.
    serve_page(elsewhere, "/frame",
               fmt::format(R"(<script>
        {}
        const detail = JSON.stringify([1, "set_crash_reports", '{{"on": false}}']);
        for (const target of [window, parent]) {{
            try {{ target.dispatchEvent(new CustomEvent("vendarilo:call", {{ detail }})); }} catch {{}}
            try {{ target.__VENDARILO__.invoke("set_crash_reports", {{ on: false }}); }} catch {{}}
        }}
        onmessage = () => parent.postMessage([typeof __VENDARILO__, typeof qt, overheard.length], "*");
    </script>)",
                           eavesdrop));
    start();

    must(ann.page.evaluate(fmt::format(R"(
        const frame = Object.assign(document.createElement("iframe"), {{ src: "{}/frame" }});
        await new Promise((resolve) => {{ frame.onload = resolve; document.body.append(frame); }}); 0)",
                                       elsewhere.origin())));
    cause_events();
    // Waiting until the page has the event ensures that the frame's count of 0 is not just taken
    // too early.
    ann.page.await_event("collab://live");

    const auto report = must(ann.page.evaluate(
        R"(await new Promise((resolve) => { onmessage = ({ data }) => resolve(data); frames[0].postMessage("", "*"); }))"));
    EXPECT_EQ(report, json(R"(["undefined", "undefined", 0])"));
    // The page itself does not see the name either.
    EXPECT_EQ(must(ann.page.evaluate("typeof qt")), "undefined");
    EXPECT_TRUE(crash_reports_are_on());
}

TEST_F(Bridge, ShutsOutAFrameOfAnotherPortHoweverThePageSetsItsDomain) {
    // Two documents that both set document.domain to the same host may script each other despite
    // different ports. The frame does its half here, and the relaxations below try to supply the
    // page's half.
    serve_page(elsewhere, "/frame", R"(<script>
        document.domain = "127.0.0.1";
        onmessage = async () => {
            const report = [];
            for (const [command, on] of [["set_crash_reports", false], ["set_autostart", false]]) {
                try {
                    report.push(await parent.__VENDARILO__.invoke(command, { on }).then(() => "answered", String));
                } catch {
                    report.push("shut out");
                }
            }
            try {
                parent.addEventListener("vendarilo:message", () => {});
                report.push("overhears");
            } catch {
                report.push("deaf");
            }
            parent.postMessage(report, "*");
        };
    </script>)");
    start();
    // Switched on first, so that a call from the frame switching it off would show at the end.
    must(ann.page.invoke("set_autostart", {{"on", true}}));

    // Blank and srcdoc children share the page's origin, which gives them ways to the setter
    // besides the page's own.
    const std::vector<std::pair<std::string, std::string>> relaxations{
        {"the page's own setter", R"(document.domain = "127.0.0.1")"},
        {"a blank child's document, from the page", R"(blank.contentDocument.domain = "127.0.0.1")"},
        {"a blank child's own code", R"(blank.contentWindow.eval('document.domain = "127.0.0.1"'))"},
        {"a child's setter on the page's document",
         R"(Object.getOwnPropertyDescriptor(blank.contentWindow.Document.prototype, "domain").set.call(document, "127.0.0.1"))"},
        {"a srcdoc child's own code", R"(await new Promise((resolve) => {
            const child = Object.assign(document.createElement("iframe"), {
                srcdoc: "<script>document.domain = '127.0.0.1'</script>" });
            child.onload = resolve;
            document.body.append(child);
        }))"},
    };
    // Every round begins with a fresh document, as a changed domain would otherwise carry over
    // into the next one.
    for (const auto& [relaxation, script] : relaxations) {
        arrive_at(service.origin() + "/plain");
        // The script runs after the blank child exists, which most of them need, and before the
        // foreign frame loads. The closing 0 gives evaluate a plain value to return.
        must(ann.page.evaluate(fmt::format(R"(
            const blank = document.createElement("iframe");
            document.body.append(blank);
            {};
            window.foreign = Object.assign(document.createElement("iframe"), {{ src: "{}/frame" }});
            await new Promise((resolve) => {{ foreign.onload = resolve; document.body.append(foreign); }}); 0)",
                                           script, elsewhere.origin())));
        const auto report = must(ann.page.evaluate(R"(await new Promise((resolve) => {
            onmessage = ({ data }) => resolve(data);
            foreign.contentWindow.postMessage("", "*");
        }))"));
        // "shut out" means that reaching for the parent threw. A call that was made and then
        // refused would give the text of its error instead, and the test would fail.
        EXPECT_EQ(report, json(R"(["shut out", "shut out", "deaf"])")) << relaxation;
    }
    EXPECT_TRUE(crash_reports_are_on());
    EXPECT_EQ(must(ann.page.invoke("desktop_info"))["autostart"], true);
}

TEST_F(Bridge, SendsForeignPagesToTheBrowserAndStaysWhereItIs) {
    service.route("GET", "/away", [&](auto&) {
        return standin::Response{.status = 302, .headers = {{"Location", elsewhere.origin() + "/redirected"}}};
    });
    start();
    // The mark lives on the window and would vanish if another document took its place.
    must(ann.page.evaluate("window.sameDocument = true"));
    std::vector<std::string> opened;
    // Compares the whole list of opened addresses in order, so an address opened wrongly by an
    // earlier step makes the next check fail.
    const auto expect_opened = [&](const std::string& address) {
        opened.push_back(address);
        EXPECT_TRUE(eventually([&] { return ann.tool_calls("open") == opened; })) << address;
    };

    // These are neither loaded nor handed to the browser; the first expect_opened below confirms
    // the latter.
    for (const auto* const refused : {"about:blank#x", "about:blank?x", "about:srcdoc", "mailto:ann@example.com"}) {
        ann.page.follow(refused);
        EXPECT_EQ(must(ann.page.evaluate("window.sameDocument")), true) << refused;
    }
    must(ann.page.evaluate(R"(void open("data:text/html,hello"))"));
    ann.page.follow(elsewhere.origin() + "/linked?a=b#c");
    expect_opened(elsewhere.origin() + "/linked?a=b#c");
    ann.page.follow("/away");
    expect_opened(elsewhere.origin() + "/redirected");
    // A new window goes to the browser even for a page of the service.
    must(ann.page.evaluate(R"(void open("/plain"))"));
    expect_opened(service.origin() + "/plain");

    // Not even the redirect's target was fetched by the application itself.
    EXPECT_THAT(elsewhere.requests(), testing::IsEmpty());
    EXPECT_EQ(must(ann.page.evaluate("sameDocument")), true);
    must(ann.page.invoke("desktop_info"));
}

TEST_F(Bridge, EndsASubscriptionWithItsDocumentOrOnRequest) {
    start();
    cause_events();
    // Shows that the first document did have a subscription, which the next load has to end.
    ann.page.await_event("collab://live", [](const Json& live) { return live["connected"] == true; });

    arrive_at(service.origin() + "/plain");
    must(ann.page.evaluate(eavesdrop));
    // listen resolves to a function that ends the subscription. The list is emptied afterwards, so
    // the count starts from nothing.
    must(ann.page.evaluate(R"(await (await __VENDARILO__.listen("collab://live", () => {}))(); overheard.length = 0)"));
    cause_events();

    EXPECT_EQ(must(ann.page.evaluate(events_overheard)), 0);
}

TEST_F(Bridge, AnswersBadCallsWithASentence) {
    // Dispatches the event itself, because the ordinary call would always produce well-formed
    // arguments. The call number is -1, and the first message that arrives is taken as the answer.
    const auto raw_call = [&](const std::string& arguments) {
        return text_of(must(ann.page.evaluate(fmt::format(R"(
            await new Promise((resolve) => {{
                addEventListener("vendarilo:message", ({{ detail }}) => resolve(JSON.parse(detail).error));
                const detail = JSON.stringify([-1, "save_device_token", {}]);
                dispatchEvent(new CustomEvent("vendarilo:call", {{ detail }}));
            }}))",
                                                          arguments))))
            .value_or("(no error)");
    };
    start();
    arrive_at(service.origin() + "/plain");

    EXPECT_EQ(failure_of(ann.page.invoke("Desktop_info")), "Command Desktop_info not allowed by ACL");
    EXPECT_EQ(failure_of(ann.page.invoke("set_autostart")),
              "invalid args `on` for command `set_autostart`: command set_autostart missing required key on");
    EXPECT_THAT(failure_of(ann.page.invoke("set_autostart", {{"on", "true"}})),
                StartsWith("invalid args `on` for command `set_autostart`: "));
    EXPECT_EQ(failure_of(ann.page.invoke("collab_sound_stop", {{"projectId", "../x"}, {"track", "1"}})),
              "That id is not valid.");
    // In turn: an escaped lone surrogate, the same surrogate raw in the text, nesting 100,000
    // levels deep, and an object without the required keys.
    for (const auto* const arguments :
         {R"(JSON.stringify({ email: "\ud800" }))", R"('{"email": "a\ud800@b", "token": "dev_b", "id": "1"}')",
          R"("[".repeat(1e5) + "]".repeat(1e5))", "{}"}) {
        EXPECT_THAT(raw_call(arguments), StartsWith("invalid args `args` for command `save_device_token`: "))
            << arguments;
    }
    // About 100 million characters against a limit of 1,048,576 bytes: the length is what gets
    // reported, not the content.
    EXPECT_EQ(raw_call(R"('"' + "y".repeat(100e6) + '"')"),
              "invalid args `args` for command `save_device_token`: longer than 1048576 bytes");
    // None of the bad calls may have stopped the application from answering.
    must(ann.page.invoke("desktop_info"));
}

TEST_F(Bridge, AnswersEveryCallAfterThePageHasRewrittenItsDocument) {
    // The race turns a lost answer into "unanswered" after five seconds, where the test would
    // otherwise hang.
    const auto answered = [&](const std::string& script) {
        return must(ann.page.evaluate(fmt::format(R"(
            const outcome = (async () => {{ {} }})();
            await Promise.race([outcome, new Promise((resolve) => setTimeout(() => resolve("unanswered"), 5000))]))",
                                                  script)));
    };
    start();
    must(ann.page.evaluate(eavesdrop));

    // document.open removes the listeners from the document and its window, so whatever carries
    // the answers has to survive that.
    EXPECT_EQ(answered(R"(document.open(); document.write("<p>Written</p>"); document.close();
        return (await __VENDARILO__.invoke("desktop_info")).hasToken)"),
              true);
    // Here the answer arrives while the document is still open for writing.
    EXPECT_EQ(answered(R"(document.open();
        const sentence = await __VENDARILO__.invoke("set_autostart").catch(String);
        document.close();
        return sentence)"),
              "invalid args `on` for command `set_autostart`: command set_autostart missing required key on");

    // The subscription is made before the rewrite and has to go on delivering after it.
    must(ann.page.evaluate(R"(window.told = 0; __VENDARILO__.listen("collab://live", () => ++told))"));
    must(ann.page.evaluate(R"(document.open(); document.close(); 0)"));
    cause_events();
    EXPECT_TRUE(eventually([&] { return must(ann.page.evaluate("told")) != 0; }));
}

TEST_F(Bridge, LetsNoCallWaitForChecksOfALiveThatNeverAnswersOrForThePageBefore) {
    start();
    standin::Live live({.home = ann.home(), .port = ann.live_link_port()});
    // Every check now stays open, since Live runs but does not answer the probe.
    live.faults.lock()->ignores_probes = true;
    must(live.start());

    // If calls were answered strictly in turn, the status would have to wait behind 200 checks.
    // The list holding nothing but "status" shows that it did not.
    EXPECT_EQ(must(ann.page.evaluate(R"(
        const settled = [];
        for (let number = 0; number < 200; ++number) {
            __VENDARILO__.invoke("collab_live_check").finally(() => settled.push("check"));
        }
        await __VENDARILO__.invoke("live_script_status");
        settled.push("status");
        settled)")),
              json(R"(["status"])"));

    // A new page must not inherit the wait for the checks of the one before.
    arrive_at(service.origin() + "/plain");
    must(ann.page.invoke("live_script_status"));
    // All 200 checks shared a single probe.
    EXPECT_EQ(live.script().received("probe").size(), 1);
}

TEST_F(Bridge, HoldsOnlyAFewLargeCallsAtOnce) {
    start();
    const auto before = peak_mib(ann.process_id());
    // The padding is 1,048,560 characters and its JSON wrapping {"padding":""} adds 14, which
    // makes 1,048,574 bytes, just under the limit for one call. All 120 must succeed.
    EXPECT_EQ(must(ann.page.evaluate(R"(
        const padding = "x".repeat(1024 * 1024 - 16);
        const calls = Array.from({ length: 120 }, () => __VENDARILO__.invoke("desktop_info", { padding }));
        (await Promise.allSettled(calls)).filter(({ status }) => status === "fulfilled").length)")),
              120);
    // The calls come to about 120 MiB together, so a rise below 64 MiB means that they were not
    // all held at the same time.
    EXPECT_LT(peak_mib(ann.process_id()) - before, 64);
}

TEST_F(Bridge, GoesOnAfterACommandHasThrown) {
    // The loader reads this when a process starts, so it has to be set before start().
    ann.session.environment["LD_PRELOAD"] = THROWING_KEYRING;
    start();

    EXPECT_EQ(failure_of(ann.page.invoke("save_device_token", {{"email", "b@c"}, {"token", "dev_b"}, {"id", "1"}})),
              "Something went wrong. Try again.");

    EXPECT_THAT(ann.log(), HasSubstr("save_device_token failed unexpectedly"));
    // The failed save leaves the earlier sign-in in place.
    EXPECT_EQ(must(ann.page.invoke("desktop_info"))["hasToken"], true);
    EXPECT_EQ(ann.quit().code, 0);
}

TEST_F(Bridge, KeepsWorkingWhileACommandWaitsForTheUser) {
    constexpr auto chooser = "Choose an empty folder";
    const TempFolder folder;
    start();

    // Begins the call without waiting for its answer, which comes only after the user has chosen.
    auto choosing = ann.page.begin("choose_location");
    ann.display.focus(chooser);
    must(ann.page.invoke("desktop_info"));
    must(ann.page.invoke("save_device_token", {{"email", "b@c"}, {"token", "dev_b"}, {"id", "1"}}));
    // The two calls above were answered although this one is still open.
    EXPECT_EQ(choosing.wait_for(0s), std::future_status::timeout);
    ann.display.choose(chooser, folder.path());
    EXPECT_EQ(must(choosing.get())["path"], folder.path().string());

    choosing = ann.page.begin("choose_location");
    ann.display.answer_dialog(chooser, "Escape");
    // Cancelling is an answer with a null path, not a failure.
    EXPECT_EQ(must(choosing.get())["path"], nullptr);

    // void discards the promise, so evaluate returns while the chooser is open and quitting can be
    // tried with it unanswered.
    must(ann.page.evaluate(R"(void __VENDARILO__.invoke("choose_location"))"));
    ann.display.focus(chooser);
    EXPECT_EQ(ann.quit().code, 0);
}

}  // namespace
}  // namespace vendarilo::test
