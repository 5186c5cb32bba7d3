#include "base/run_program.hpp"
#include "host/tools.hpp"
#include "standins/live/live.hpp"
#include "tests/collab/live_link/link_fixture.hpp"
#include "tests/support/build_folders.hpp"

namespace vendarilo::test {
namespace {

using collab::live_link::open_in_live;
using standin::ToySet;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

class LiveProcess : public LinkTest {
protected:
    LiveProcess() { must(ToySet{.tracks = {{"Bass", "C G"}}}.write(set)); }

    /// Lets the watch look for Live once, `after` its last look.
    void watch_step(Duration after = 3s) {
        // The clock may move only once the watch sleeps, or the step could pass it by. Waiting for
        // its next sleep means that the look is over when this returns.
        clock.await_sleeper(3s);
        clock.advance(after);
        clock.await_sleeper(3s);
    }

    // Reduces each snapshot the page was sent to its "starting" value, so a list with a single
    // `true` also proves that nothing was told twice.
    std::vector<Json> starting_told() {
        auto told = computer.page.received("collab://live");
        for (auto& snapshot : told) snapshot = Json(member(snapshot, "starting"));
        return told;
    }

    auto wait_for_load() {
        // The hello count is taken here on the calling thread, so a hello that comes before the
        // background call runs still counts as new.
        return computer.in_background([this, before = link.hellos()] { return link.wait_for_load(set, before); });
    }

    const Path set = computer.home / "My Song.als";
    // An optional, so that a test can make Live quit with reset().
    std::optional<standin::Live> live{std::in_place, standin::Live::Options{computer.home.path(), must(link.port())}};
};

TEST_F(LiveProcess, IsStartingFromItsLaunchUntilItsScriptConnects) {
    watch_step();
    must(live->launch());
    watch_step();
    // Live is still starting at this second look, which must not tell the page again.
    watch_step();
    EXPECT_THAT(starting_told(), ElementsAre(true));

    live->connect();
    ASSERT_TRUE(live->await_greeting());
    EXPECT_FALSE(link.snapshot().starting);
}

TEST_F(LiveProcess, StopsStartingAfterSixMinutesOrWhenItQuits) {
    must(live->launch());
    watch_step();
    // This look comes 357 s after the one that first saw Live, just inside six minutes. The next
    // two, at 360 s and 363 s, bring the single `false`.
    watch_step(357s);
    EXPECT_THAT(starting_told(), ElementsAre(true));
    watch_step();
    watch_step();
    EXPECT_THAT(starting_told(), ElementsAre(true, false));

    link.note_running(false);
    watch_step();
    live.reset();
    watch_step();
    EXPECT_THAT(starting_told(), ElementsAre(true, false, true, false));
}

TEST_F(LiveProcess, LoadsTheSetThatIsOpened) {
    must(live->start());
    // The wait starts before the set is opened, so that it cannot miss the hello that the load
    // brings.
    auto loaded = wait_for_load();
    must(open_in_live(link, "p1", set));

    EXPECT_TRUE(loaded.get());
    // The tool's arguments are recorded with a tab between them, here "--" and the path.
    EXPECT_THAT(computer.tool_calls("open"), ElementsAre("--\t" + set.native()));
    EXPECT_EQ(live->set().outline(), "Bass: C G");
    computer.stop();
    EXPECT_THAT(computer.page.received("collab://error"), IsEmpty());
}

TEST_F(LiveProcess, AFailingOpenerIsTheCallersFailure) {
    computer.set_tool_fails("open", true);
    EXPECT_EQ(failure_of(open_in_live(link, "p1", set)), "Could not open " + set.native() + " in Live.");
}

TEST_F(LiveProcess, OnlyANewHelloThatNamesTheSetCountsAsItsLoad) {
    const auto script = greeted_script(set);
    link.be_patient(1h);
    must(open_in_live(link, "p1", set));
    // Neither message may count as the load: the first names the right set but is no hello, and
    // the second is a hello for another set. The error after 60 s shows that the wait was still
    // open.
    script->send("set_changed", set_field(set));
    catch_up(*script);
    script->send("hello", set_field("/sets/Other.als"));
    catch_up(*script);
    EXPECT_THAT(computer.page.received("collab://error"), IsEmpty());

    clock.elapse(60s);
    ASSERT_TRUE(eventually([&] { return !computer.page.received("collab://error").empty(); }));
    EXPECT_THAT(computer.page.received("collab://error"), ElementsAre(json(R"({"projectId": "p1",
        "code": "open_in_live", "message": "Open My Song in Live to continue."})")));
}

TEST_F(LiveProcess, IsGivenLongerToLoadWhileItIsStarting) {
    must(live->launch());
    must(live->load(set));
    watch_step();
    auto loaded = wait_for_load();
    // Three minutes pass without a hello, well beyond the 60 s that end the wait in the test
    // above, and the wait then sleeps again. The later connection can therefore still complete it.
    for (int minute = 0; minute < 3; ++minute) clock.elapse(60s);
    clock.await_sleeper(60s);

    live->connect();
    EXPECT_TRUE(loaded.get());
}

TEST_F(LiveProcess, TheStandInProgramEditsAndSavesOnRequest) {
    const auto control = [&](std::vector<std::string> words) {
        const auto client = source_folder() / "standins/tools/live-control";
        return json(must(run_program(program_command(computer.app, client, std::move(words)))).output);
    };
    const auto program = must(Child::spawn(program_command(computer.app, program_folder() / "vendarilo-standin-live",
                                                           {"--port", std::to_string(must(link.port()))})));
    ASSERT_TRUE(eventually([&] { return link.connected(); }));
    must(open_in_live(link, std::nullopt, set));
    // A wrong call gets its usage text as a JSON answer, and the program goes on to serve the next
    // two.
    EXPECT_EQ(control({"edit", "Keys"}), json(R"({"error": "Usage: edit TRACK NOTES"})"));
    control({"edit", "Keys", "Am F"});
    control({"save"});

    EXPECT_EQ(must(ToySet::read(set)).outline(), "Bass: C G, Keys: Am F");
    // The `saved` handler of LinkTest notes the path directly followed by the uids, which gives
    // this text.
    const auto report = set.native() + R"({"returns":[],"scenes":[],"tracks":["Bass","Keys"]})";
    EXPECT_TRUE(eventually([&] { return testing::Value(events.copy(), Contains(report)); }));
}

}  // namespace
}  // namespace vendarilo::test
