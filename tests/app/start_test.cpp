/*
 * Drives the real program through its page, window and keyring, from the first sign-in to links, a
 * crash and a bad configuration. Each test gets its own service and computer, and what one run
 * stores is there for the next run in the same test. A test starts the program and waits for a
 * page path before it asks the page anything. Exit codes come from quit, start_second or
 * await_exit.
 */
#include "base/files.hpp"
#include "tests/app/harness/real_computer.hpp"

namespace vendarilo::test {
namespace {

using testing::HasSubstr;

constexpr auto main_window = "Vendarilo";
const std::string project_id = "0a1b2c3d-4E5F-6a7b-8c9d-0e1f2a3b4c5d";

class Start : public testing::Test {
protected:
    // The service is declared first because the computer takes it by reference; members go in
    // reverse order, so the computer is gone before the service.
    standin::Service service;
    RealComputer ann{service};
};

TEST_F(Start, SignsInOnceAndKeepsTheTokenInTheKeychainAlone) {
    ann.start();
    ann.page.await_path("/desktop/setup");
    EXPECT_EQ(service.requests().front().target, "/");
    // The program asked for "/" first and now shows the setup page, yet the history holds one
    // entry: the move replaced it, so there is no page to go back to.
    EXPECT_EQ(must(ann.page.evaluate("history.length")), 1);

    ann.page.click("#sign-in button");
    ann.page.await_path("/app");
    EXPECT_EQ(ann.keyring.token_of("ann@example.com"), "dev_ann");
    // The max-age makes the cookie outlast the process, which the second start checks. The console
    // line offers the token to whatever keeps page messages, so that the search below would find
    // it there.
    must(ann.page.evaluate(R"(document.cookie = "session=kept; max-age=3600; path=/"; console.error("dev_ann"))"));
    EXPECT_EQ(ann.quit().code, 0);

    EXPECT_THAT(content_of(ann.settings_file()), HasSubstr("ann@example.com"));
    // The search comes after the program has ended, so that it also covers what is written on the
    // way out.
    for (const auto& folder : {ann.home(), ann.session.scratch.path()}) {
        for (const auto& name : files_below(folder)) {
            EXPECT_FALSE(is_file(folder / name) && contains(content_of(folder / name), "dev_ann")) << name;
        }
    }

    // The first run did visit the setup page; without this the check below would count that visit.
    service.clear_requests();
    ann.start();
    ann.page.await_path("/app");
    EXPECT_THAT(service.requests("GET /desktop/setup"), testing::IsEmpty());
    EXPECT_EQ(must(ann.page.evaluate("document.cookie")), "session=kept");

    must(ann.page.invoke("sign_out_device"));
    EXPECT_EQ(ann.keyring.token_of("ann@example.com"), std::nullopt);
}

TEST_F(Start, TakesALockedKeyringForAnErrorAndNotForASignOut) {
    ann.sign_in();
    // Locked only after the sign-in: the token is stored but cannot be read, which must not look
    // like having none.
    ann.keyring.lock();
    ann.start();

    ann.page.await_path("/app");
    EXPECT_EQ(must(ann.page.invoke("desktop_info"))["hasToken"], true);
    EXPECT_EQ(
        failure_of(ann.page.invoke("sign_out_device")),
        "Could not remove the sign-in from this computer. Make sure that your keychain is unlocked, then try again. "
        "The drive stays stopped until then.");
    EXPECT_EQ(
        failure_of(ann.page.invoke("save_device_token", {{"email", "b@c"}, {"token", "dev_b"}, {"id", "1"}})),
        "Could not store the sign-in on this computer. Make sure that your keychain is unlocked, then try again.");
}

TEST_F(Start, HidesOnCloseAndShowsOnASecondStart) {
    ann.sign_in();
    ann.start({"--autostart"});
    ann.page.await_path("/app");
    // A mark on the window object is lost when the page loads anew, so finding it at the end shows
    // that the same document stayed alive.
    must(ann.page.evaluate("window.sameDocument = true"));
    EXPECT_FALSE(ann.display.shows(main_window));

    // The first round shows a window that has been hidden since launch, the second one that was
    // hidden by closing it.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(ann.start_second().code, 0);
        ann.display.close(main_window);
        EXPECT_TRUE(eventually([&] { return !ann.display.shows(main_window); }));
    }

    EXPECT_EQ(must(ann.page.evaluate("sameDocument")), true);
    EXPECT_EQ(ann.session.processes_of("vendarilo").size(), 1U);
    EXPECT_EQ(ann.quit().code, 0);
}

TEST_F(Start, OpensAProjectLinkAtLaunchAndWhileRunning) {
    ann.sign_in();
    ann.start({"--autostart", "vendarilo://open/" + project_id});
    ann.page.await_path("/app/shared/" + project_id);
    ann.display.close(main_window);
    EXPECT_TRUE(eventually([&] { return !ann.display.shows(main_window); }));

    // The pair "0a" occurs once, at the start, so the other id begins with "ff1b2c3d".
    const auto other = replace_all(project_id, "0a", "ff");
    // The first link names no project and the second ends in a slash; the page must come to the
    // project of the second.
    EXPECT_EQ(ann.start_second({"vendarilo://open/../x", "vendarilo://open/" + other + "/"}).code, 0);
    ann.page.await_path("/app/shared/" + other);
    EXPECT_TRUE(eventually([&] { return ann.display.shows(main_window); }));
}

TEST_F(Start, TakesOverFromAProcessThatCrashed) {
    ann.start();
    ann.page.await_path("/desktop/setup");
    ann.crash();

    ann.sign_in();
    ann.start();
    ann.page.await_path("/app");
    EXPECT_EQ(ann.start_second().code, 0);
}

TEST_F(Start, SaysSoWhenItsConfigurationCannotBeRead) {
    // Set before the start, since the program is to meet a word where it expects a port and end by
    // itself.
    ann.config["live_link_port"] = "none";
    ann.start();

    EXPECT_EQ(ann.await_exit().code, 101);
    EXPECT_THAT(ann.log(), HasSubstr("the application context could not be created"));
}

}  // namespace
}  // namespace vendarilo::test
