/*
 * Checks the page that the application shows when the service cannot be reached: when it appears,
 * what it offers, and where it goes on to. Tests make the service stop, stay silent or break off
 * its answers, wait until Retry can be pressed, then repair the service and press it. Later tests
 * add foreign content to the page, or load it with a query of their own.
 */
#include "base/url.hpp"
#include "tests/app/harness/real_computer.hpp"

namespace vendarilo::test {
namespace {

using standin::Fault;

// The path is tested first, so that the button is not looked up on pages without one.
constexpr auto offers_retry = R"(location.pathname === "/offline.html" && !document.getElementById("retry").disabled)";
/// How often the application lets the check page go on to a service page that fails right after it.
constexpr std::size_t round_trips = 3;

constexpr auto offline_text = "Cannot reach Vendarilo\n\nCheck your internet connection, then try again.\n\nRetry";

class CheckPage : public testing::Test {
protected:
    standin::Service service;
    RealComputer ann{service};
};

TEST_F(CheckPage, OffersRetryUntilTheServiceAnswers) {
    service.stop();
    ann.start();
    ann.page.await(offers_retry);
    EXPECT_EQ(ann.page.text(), offline_text);
    ann.display.screenshot("check-page");

    service.start();
    service.inject(Fault::silence(), {"GET /"});
    // The page's own timer stands in for the time that a silent service takes to give up on.
    must(ann.page.evaluate("window.limits = []; window.setTimeout = (end, ms) => limits.push([end, ms])"));
    EXPECT_EQ(
        must(ann.page.evaluate("retry.click(); [document.body.innerText, retry.disabled, limits.map(([, ms]) => ms)]")),
        json(R"(["Connecting to Vendarilo...", true, [6000]])"));
    ASSERT_TRUE(eventually([&] { return service.faults_struck() == 1; }));
    // Calls the recorded function, as if the six seconds had passed without an answer.
    must(ann.page.evaluate("limits[0][0]()"));
    ann.page.await(offers_retry);

    service.release();
    // An error status is still an answer, so the page goes on to the service and does not offer
    // Retry again.
    service.inject(Fault::status(500), {.pattern = "GET /", .times = standin::always});
    ann.page.click("#retry");
    ann.page.await(R"(location.pathname === "/desktop/setup")");
}

TEST_F(CheckPage, TakesTheServicePageThatCouldNotBeReachedAndOffersRetry) {
    ann.start();
    ann.page.await_path("/desktop/setup");

    service.stop();
    // The query has to survive the detour over the check page, as the last line verifies.
    must(ann.page.evaluate(R"(void (location.href = "/app/settings/desktop?tab=drive"))"));
    ann.page.await(offers_retry);
    EXPECT_EQ(ann.page.text(), offline_text);

    service.start();
    ann.page.click("#retry");
    ann.page.await(R"(location.pathname + location.search === "/app/settings/desktop?tab=drive")");
}

TEST_F(CheckPage, TakesEveryPageThatTheServiceDidNotSendAndStaysOnceItGoesRound) {
    constexpr auto page = "/app/settings/desktop";
    ann.start();
    ann.page.await_path("/desktop/setup");

    for (const auto& [kind, fault] : std::vector<std::pair<std::string, Fault>>{
             {"reset", Fault::reset()},
             {"closed", Fault::closed()},
             {"continued, then closed", Fault::dropped()},
             {"cut", Fault::cut_body()},
         }) {
        // The fault strikes this one address, while the rest of the service goes on answering. The
        // check page therefore finds the service well and the page still fails.
        service.inject(fault, {.pattern = fmt::format("GET {}", page), .times = standin::always});
        // Cleared for each kind, so that the round trips of one do not count for the next.
        service.clear_requests();
        must(ann.page.evaluate(fmt::format(R"(void (location.href = "{}"))", page)));
        ann.page.await(offers_retry);
        EXPECT_EQ(ann.page.text(), offline_text) << kind;
        EXPECT_EQ(service.requests("GET /").size(), round_trips) << kind;

        // Removed before Retry, which then reaches the page and leaves a good starting point for
        // the next kind.
        service.clear_faults();
        ann.page.click("#retry");
        ann.page.await_path(page);
    }
}

TEST_F(CheckPage, RunsAndStylesNothingButItsOwn) {
    service.stop();
    ann.start();
    ann.page.await(offers_retry);

    // The set keeps each violated directive once. The three additions fall under different
    // directives, so three entries mean that all were refused.
    must(ann.page.evaluate(R"(
        window.refused = new Set();
        addEventListener("securitypolicyviolation", (event) => refused.add(event.effectiveDirective));
        const add = (tag, properties) => document.body.append(Object.assign(document.createElement(tag), properties));
        add("script", { textContent: "window.intruded = true" });
        add("style", { textContent: "button { background: red !important }" });
        add("img", { src: "https://elsewhere.example/picture.png" });
    )"));

    // Yields false until the third refusal is in, and then the joined names.
    EXPECT_EQ(ann.page.await("refused.size === 3 && [...refused].sort().join()"),
              "img-src,script-src-elem,style-src-elem");
    // The script left no variable, and the button kept its colour despite the !important rule.
    EXPECT_EQ(must(ann.page.evaluate("[typeof intruded, getComputedStyle(retry).backgroundColor]")),
              json(R"json(["undefined", "rgb(0, 111, 238)"])json"));
}

TEST_F(CheckPage, GoesOnOnlyToAPathOfTheService) {
    const auto check = [&](const std::string& query) {
        must(ann.page.load("vendarilo-app://localhost/offline.html?" + query));
    };
    ann.start();
    ann.page.await_path("/desktop/setup");

    // Appended to an origin, "//elsewhere.example" could be read as another host, and
    // "@elsewhere.example" would turn the origin into a user name before that host. Like the empty
    // value, they lead to /app.
    for (const auto* const next : {"", "//elsewhere.example", "@elsewhere.example"}) {
        // Without a portal the page stays and offers Retry. This also leaves /app, so the wait
        // below cannot be met by the previous round.
        check("next=/app");
        ann.page.await(offers_retry);

        // The extra slashes after the origin must not end up in the path.
        check(fmt::format("portal={}&next={}", encode_query(service.origin() + "///"), encode_query(next)));
        ann.page.await_path("/app");
    }
}

}  // namespace
}  // namespace vendarilo::test
