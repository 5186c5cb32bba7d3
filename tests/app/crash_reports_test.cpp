/*
 * Runs the application twice against a receiver of crash reports, to check that the switch set by
 * the page holds after a restart and that an unanswered report does not delay quitting for long.
 */
#include "tests/app/harness/real_computer.hpp"

namespace vendarilo::test {
namespace {

TEST(CrashReports, FollowThePagesSwitchAcrossARestartAndNeverHoldUpQuitting) {
    standin::Service service;
    standin::HttpServer receiver;
    RealComputer ann(service);
    // Asks for the exact number, so a surplus request fails the test too.
    const auto received = [&](std::size_t count) {
        return eventually([&] { return receiver.requests().size() == count; });
    };
    ann.config["crash_report_dsn"] = fmt::format("http://key@127.0.0.1:{}/1", receiver.port());
    ann.session.environment["VENDARILO_SENTRY_TEST"] = "";

    ann.start();
    ann.page.await_path("/desktop/setup");
    // The session's start, the test event, and the session with its error counted.
    ASSERT_TRUE(received(3));
    EXPECT_THAT(receiver.requests().at(1).body, testing::HasSubstr("Sentry test error "));
    must(ann.page.invoke("set_crash_reports", {{"on", false}}));
    EXPECT_EQ(ann.quit().code, 0);

    // From here on the receiver takes requests but does not answer them.
    receiver.inject(standin::Fault::silence(), {.times = standin::always});
    ann.start();
    ann.page.await_path("/desktop/setup");
    // Still three: the second start sent nothing, because the first run had stored the switch as
    // off.
    EXPECT_EQ(receiver.requests().size(), 3U);
    must(ann.page.invoke("set_crash_reports", {{"on", true}}));
    ASSERT_TRUE(received(4));
    // Switching on begins a session at once, without another restart.
    EXPECT_THAT(receiver.requests().back().body, testing::HasSubstr(R"("type":"session")"));

    // The request alone would wait for 30 seconds.
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(ann.quit().code, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 20s);
}

}  // namespace
}  // namespace vendarilo::test
