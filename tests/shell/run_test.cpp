/*
 * Runs the application's life from setup to exit over simulated windows, clock, keychain and
 * servers. The `Setup` tests prepare a computer, call `start` or `setup`, and look at the page,
 * the window and the login item. The `Running` tests go on to events during the run, such as
 * links, failed pages and a second instance. Pages are checked through `next_page`, which gives
 * the path that the check page leads to, because the shell passes through that page on its way to
 * the service.
 */
#include "shell/run.hpp"

#include "account/login_item.hpp"
#include "account/settings.hpp"
#include "base/crash.hpp"
#include "base/scope_exit.hpp"
#include "shell/lifecycle.hpp"
#include "shell/permissions.hpp"
#include "shell/window.hpp"
#include "standins/service/http_server.hpp"
#include "tests/shell/shell_computer.hpp"

namespace vendarilo::test {
namespace {

const std::string project_id = "0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d";
const std::string project_link = "vendarilo://open/" + project_id;
const std::string project_page = "/app/shared/" + project_id;

enum class Account { None, Stored, Unreadable };

// `Unreadable` is an account that was stored but sits in a locked keychain, which the tests tell
// apart from having none.
void prepare(Computer& computer, Account account) {
    if (account != Account::None) computer.sign_in();
    computer.keychain.locked = account == Account::Unreadable;
}

TEST(Setup, ChoosesTheFirstPageAndWhetherToShowIt) {
    struct Case {
        Account account;
        std::string argument;
        std::vector<std::string> links;
        std::string page;
        bool visible;
    };
    // Signed out, setup is shown even at an automatic start, and the link is not followed. The
    // argument counts only in its exact spelling, so `--Autostart` shows the window. Of several
    // links the first usable one wins: the web address is passed over, and the last, whose id
    // begins with `ff` in place of `0a`, comes too late. A link also shows a window that
    // `--autostart` would have kept hidden. An unreadable account is treated as signed in.
    const std::vector<Case> cases{
        {Account::None, "--autostart", {project_link}, "/desktop/setup", true},
        {Account::Stored, "--autostart", {"vendarilo://open/x"}, "/app", false},
        {Account::Stored, "--Autostart", {}, "/app", true},
        {Account::Stored,
         "--autostart",
         {"https://a.example", project_link, replace_all(project_link, "0a", "ff")},
         project_page,
         true},
        {Account::Unreadable, "--autostart", {}, "/app", false},
    };
    for (const auto& [account, argument, links, page, visible] : cases) {
        ShellComputer computer;
        prepare(computer, account);
        computer.app.launch.arguments = {argument};
        computer.loop.launch_links = links;

        computer.start();

        EXPECT_EQ(std::pair(computer.next_page(), computer.window.visible), std::pair(page, visible));
        // A window that is to be seen has to be shown before its page is loaded, and not after.
        EXPECT_EQ(computer.window.loaded_while_hidden, !visible);
    }
}

TEST(Setup, FitsTheWindowIntoASmallScreenAndLeavesItAloneOnALargeOne) {
    struct Case {
        Screen screen;
        LogicalSize frame;
        PixelPosition position;
        PixelSize size;
        LogicalSize minimum_size;
    };
    const PixelPosition untouched_position{200, 100};
    const PixelSize untouched_size{2560, 1600};
    // The numbers work out for a window of 1280 by 800 logical units whose frame comes on top. In
    // the first case that is 1600 pixels plus 2 × 25 for the frame, exactly the 1650 available, so
    // nothing moves. In the fourth, 695 − 25 leaves 670, and the window goes to the corner of the
    // work area. In the last, 1000 − 2 × 28 leaves 944 pixels, and the smallest allowed size
    // becomes the fitted one, 1600 / 2 by 944 / 2.
    const std::vector<Case> cases{
        {{2, {0, 50}, {2880, 1650}}, {0, 25}, untouched_position, untouched_size, main_window_minimum_size},
        {{1, {0, 25}, {1280, 800}}, {}, untouched_position, untouched_size, main_window_minimum_size},
        {{1, {0, 25}, {1366, 743}}, {}, {0, 25}, {1280, 743}, main_window_minimum_size},
        {{1, {0, 25}, {1280, 695}}, {0, 25}, {0, 25}, {1280, 670}, main_window_minimum_size},
        {{2, {100, 60}, {1600, 1000}}, {0, 28}, {100, 60}, {1600, 944}, {800, 472}},
    };
    for (const auto& [screen, frame, position, size, minimum_size] : cases) {
        ShellComputer computer;
        computer.window_frame.screen = screen;
        computer.window_frame.frame = frame;
        computer.start();

        EXPECT_EQ(computer.window_frame.position, position) << screen.work_area_size.width;
        EXPECT_EQ(computer.window_frame.size, size) << screen.work_area_size.width;
        EXPECT_EQ(computer.window_frame.minimum_size, minimum_size) << screen.work_area_size.width;
        EXPECT_TRUE(computer.window.visible);
    }
}

TEST(Setup, MatchesTheLoginItemToTheSettingOnlyWhenSignedIn) {
    for (const auto account : {Account::None, Account::Stored, Account::Unreadable}) {
        for (const bool wanted : {false, true}) {
            ShellComputer computer;
            prepare(computer, account);
            must(update_settings(computer.app, [&](Settings& settings) { settings.autostart = wanted; }));
            // Starts from the opposite of the setting, so that a match afterwards can only come
            // from setup. Signed out, the item has to stay as it was put here.
            must(set_login_item_enabled(computer.app, !wanted));

            computer.start();

            EXPECT_EQ(must(login_item_enabled(computer.app)), account == Account::None ? !wanted : wanted);
        }
    }
}

TEST(Setup, RewritesALoginItemThatStartsTheApplicationWhereItWasBefore) {
    for (const bool wanted : {false, true}) {
        ShellComputer computer;
        prepare(computer, Account::Stored);
        must(update_settings(computer.app, [&](Settings& settings) { settings.autostart = wanted; }));
        // The item is written while the application runs from Downloads. Changing the path
        // afterwards stands for moving the application, which leaves the item pointing to the old
        // place.
        computer.app.launch.executable = computer.home / "Downloads/Vendarilo.app/Contents/MacOS/vendarilo";
        must(set_login_item_enabled(computer.app, true));
        computer.app.launch.executable = computer.home / "Applications/Vendarilo.app/Contents/MacOS/vendarilo";
        EXPECT_EQ(must(login_item_state(computer.app)), LoginItemState::Elsewhere);
        EXPECT_FALSE(must(login_item_enabled(computer.app)));

        computer.start();

        EXPECT_EQ(must(login_item_state(computer.app)), wanted ? LoginItemState::On : LoginItemState::Off);
        const Path agents = computer.home / "Library/LaunchAgents";
        const auto written = files_below(agents);
        // One file and not two: the old entry is replaced, or removed if the setting is off.
        EXPECT_EQ(written.size(), wanted ? 1 : 0);
        for (const auto& agent : written) EXPECT_THAT(content_of(agents / agent), testing::HasSubstr("/Applications/"));
    }
}

TEST(Setup, StartsTheServicesOnceTheFirstPageHasLoaded) {
    ShellComputer computer;
    prepare(computer, Account::Stored);
    must(update_settings(computer.app, [](Settings& settings) { settings.autostart = true; }));
    int starts = 0;

    // Calls `setup` itself because `start` would report the page as loaded straight away, and the
    // test needs the time before that.
    must(setup(computer.shell, {}, [&](const Result<>& started) {
        must(started);
        ++starts;
    }));
    computer.loop.run_pending();
    // The setting asks for a login item, so its absence shows that the work after loading has not
    // begun, although the window is already visible.
    EXPECT_EQ(std::pair(starts, must(login_item_enabled(computer.app))), std::pair(0, false));
    EXPECT_TRUE(computer.window.visible);

    computer.window.handlers.loaded();
    // Pages load many times in one run; the second report must not start the services again.
    computer.window.handlers.loaded();
    EXPECT_EQ(std::pair(starts, must(login_item_enabled(computer.app))), std::pair(1, true));
}

TEST(Setup, StartsTheUpdateChecks) {
    // Declared before the computer, so that it is still there while the computer stops.
    standin::HttpServer downloads;
    ShellComputer computer;
    computer.app.config.downloads_origin = downloads.origin();

    computer.start();

    EXPECT_TRUE(eventually([&] {
        // Time moves on with each try, because the checking thread may not have begun its wait
        // when the clock is first advanced.
        computer.clock.advance(60s);
        return !downloads.requests("GET /desktop/latest.json").empty();
    }));
}

TEST(ExitSteps, WaitForTheCrashReportsLast) {
    standin::HttpServer receiver;
    // The receiver takes the connection but gives no answer, so the exit has to end by its own
    // time limit.
    receiver.inject(standin::Fault::silence());
    ShellComputer computer;
    computer.app.config.crash_report_dsn = fmt::format("http://key@127.0.0.1:{}/1", receiver.port());
    computer.shell.monitoring.init();

    auto exited = computer.in_background([&] { run_exit_steps(computer.shell); });

    // Once the exit is waiting for the reports, the engine must already refuse to run: it was
    // stopped before. Advancing the clock by the same 2 seconds lets the exit finish; without a
    // limit `get` would hang.
    computer.clock.await_sleeper(2s);
    EXPECT_FALSE(computer.shell.collab.engine.run_raw({"version"}));
    computer.clock.advance(2s);
    exited.get();
}

class Running : public testing::Test, public ShellComputer {};

TEST_F(Running, KnowsEveryCommandThatAPageMayCall) {
    for (const auto& command : page_commands()) {
        // Arguments that cannot be read keep the command from doing anything.
        const auto answer = std::make_shared<std::promise<Answer>>();
        // A name without a command would be answered with "not found", which does not begin with
        // the expected words. The event loop is not run here, so the refusal has to come without
        // it.
        shell.router.handle(command, "{", [answer](const Answer& given) { answer->set_value(given); });
        EXPECT_THAT(failure_of(answer->get_future().get()), testing::StartsWith("invalid args")) << command;
    }
}

TEST_F(Running, DropsALinkWhileSignedOut) {
    // Hides the window and blanks the page first, so that the result shows what this one link did
    // and not what was there before.
    const auto follow_link = [&] {
        window.hide();
        window.load("about:blank");
        loop.events.links_opened({project_link});
        const auto next = next_page();
        return window.visible ? next : "(hidden)";
    };
    // Posted before the loop runs, so the steps happen inside `run_to_end`. It returns because the
    // last of them quits.
    loop.post([&] {
        EXPECT_EQ(follow_link(), "/desktop/setup");
        sign_in();
        EXPECT_EQ(follow_link(), project_page);
        quit(shell);
    });

    must(run_to_end(shell));
}

TEST_F(Running, ReopensTheServicesPageWithItsQueryOrElseTheHomePage) {
    const auto origin = app.config.service_origin;
    // The fragment is dropped and the query kept as it was written; `%20` survives because
    // `next_page` undoes just the one encoding that the check page's address adds. Adding `0` to
    // the origin makes another origin that begins with the same text, so comparing beginnings is
    // not enough. The application's own page is no page of the service and gives `/app`.
    const std::vector<std::pair<std::string, std::string>> cases{
        {origin + "/app/x?a=b%20c&d#top", "/app/x?a=b%20c&d"},
        {origin + "/?", "/?"},
        {origin + "0/app/x", "/app"},
        {"vendarilo-app://localhost/offline.html?next=%2Fapp%2Fx", "/app"},
    };
    for (const auto& [shown, next] : cases) {
        window.load(shown);
        open_app(shell);
        EXPECT_EQ(next_page(), next) << shown;
    }
}

TEST_F(Running, SendsAServicePageThatCouldNotBeReachedThroughTheCheckPage) {
    start();
    const auto origin = app.config.service_origin;
    for (const auto& [address, next] : std::vector<std::pair<std::string, std::string>>{
             {origin + "/app/x?a=b#top", "/app/x?a=b"},
             {"https://elsewhere.example/app", "(not on the check page)"},
         }) {
        window.load("about:blank");
        window.handlers.failed(address);
        // An address outside the service leaves the blank page where it is.
        EXPECT_EQ(next_page(), next) << address;
    }
}

TEST_F(Running, KeepsTheCheckPageWhenTheServiceAnswersItButNotItsPages) {
    start();
    const auto page = app.config.service_origin + "/app";
    const auto fail_again = [&] {
        window.handlers.failed(page);
        return next_page();
    };
    // The first `round_trips` failures each go through the check page as usual. From then on
    // `&stay=1` is added, outside the encoded `next`, and it stays for further failures.
    for (int round = 0; round < 2; ++round) {
        for (int trip = 0; trip < FailedPages::round_trips; ++trip) EXPECT_EQ(fail_again(), "/app") << trip;
        EXPECT_EQ(fail_again(), "/app&stay=1");
        EXPECT_EQ(fail_again(), "/app&stay=1");

        // An answer from the check page itself does not reset the count; one from the service's
        // page does. That is why the second round begins without `stay` again.
        window.handlers.answered(window.shown);
        EXPECT_EQ(fail_again(), "/app&stay=1");
        window.handlers.answered(page);
    }
}

TEST_F(Running, StartsNothingBesideAnotherInstance) {
    // Handing over to the other instance is a normal end, without a failure. A claim that fails
    // ends the run with one. In both cases no page is loaded.
    instance.outcome = Instance::Claim::HandedOver;
    must(run_to_end(shell));
    EXPECT_EQ(window.shown, "");

    instance.outcome = fail("no lock");
    EXPECT_EQ(failure_of(run_to_end(shell)), "error while building Vendarilo: no lock");
    EXPECT_EQ(window.shown, "");
}

TEST_F(Running, EndsWhenTheWindowCannotBeMade) {
    window.refuses_creation = true;
    EXPECT_EQ(failure_of(run_to_end(shell)), "could not start: no window");

    window.refuses_creation = false;
    window.throws_on_creation = true;
    std::string reported;
    const auto before =
        set_crash_handler([&](auto where, auto what) { reported = fmt::format("{}: {}", where, what); });
    const ScopeExit restore([&] { set_crash_handler(before); });
    EXPECT_EQ(failure_of(run_to_end(shell)), "could not start: setup stopped unexpectedly");
    // The handler gets the exception's own text, while the result carries a general sentence.
    EXPECT_EQ(reported, "setup: a window that broke");
}

}  // namespace
}  // namespace vendarilo::test
