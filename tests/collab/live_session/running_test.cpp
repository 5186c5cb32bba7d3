#include "collab/live_session/running.hpp"

#include "collab/live_session/ending.hpp"
#include "tests/collab/live_session/live_studio.hpp"

namespace vendarilo::test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

class Running : public LiveStudio {
protected:
    // Calls the handler on the test's own thread, so shown() can be read right after it without
    // waiting.
    void report(std::string_view fields) { live_session::on_script_state(ann.collab, json(fields)); }

    /// Moves Ann's clock once the pass refresh is asleep, and waits until it is asleep again.
    void let_pass(Duration time) {
        // If the time moved before the thread slept, its sleep would count from the later time and
        // end too late for the test.
        ann.clock.await_sleeper(5s);
        ann.clock.advance(time);
        // The second wait lets the work of a wake-up finish, so that a pass sent by it can already
        // be counted.
        ann.clock.await_sleeper(5s);
    }
};

TEST_F(Running, EachReportRebuildsTheViewWhateverItsShape) {
    report(R"({"state": "live"})");
    EXPECT_EQ(shown(ann), nullptr) << "there is no session";

    join_with_silent_script(ann);
    auto bare = json(R"({"state": "joining", "detail": "connecting", "peers": [], "role": "owner", "error": null,
        "me": null, "later": [], "following": null, "activity": [], "match": null, "delay": null, "pointers": null,
        "sounds": null})");
    bare["projectId"] = project;
    EXPECT_EQ(shown(ann), bare);
    // The first report sets the role to editor, and the later ones, which name no usable role,
    // keep it. The other reported fields start again from the bare view with each report.
    bare.update({{"pointers", true}, {"role", "editor"}});

    // Each report, and where the view then differs from the bare one.
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"({"state": "live", "role": "editor", "peers": [{"peer": "a"}, 7], "me": {"peer": "a"}, "error": "slow",
             "later": ["a", 3, "b"], "following": "b", "activity": [1], "match": {}, "delay": -3,
             "sounds": [{"track": "t"}, "no row"]})",
         R"({"state": "live", "detail": "live", "peers": [{"peer": "a"}, 7], "me": {"peer": "a"}, "error": "slow",
             "later": ["a", "b"], "following": "b", "activity": [1], "match": {}, "delay": -3,
             "sounds": [{"track": "t", "work": null, "error": null, "lacks": false}, "no row"]})"},
        {R"({"state": 1, "role": [], "peers": {}, "me": "x", "error": 2, "later": "a", "following": {}, "activity": 0,
             "match": [], "delay": 2.5, "sounds": {}})",
         "{}"},
        {R"({"delay": 9223372036854775808})", "{}"},
        {"[]", "{}"},
        {R"({"state": "syncing"})", R"({"detail": "syncing"})"},
        {R"({"state": "error", "error": "read_only"})", R"({"state": "error", "detail": "error"})"},
        {R"({"state": "left", "error": "replaced"})", R"({"state": "error", "detail": "error"})"},
    };
    // A value of the wrong type reads as if it were absent: 2.5 is no whole number and
    // 9223372036854775808 is one more than a signed 64-bit integer holds, so both delays give
    // null. The state "syncing" changes only the detail, and "left" with the error "replaced" is
    // shown as an error, not as an end.
    for (const auto& [fields, differences] : cases) {
        report(fields);
        auto expected = bare;
        expected.update(json(differences));
        EXPECT_EQ(shown(ann), expected) << fields;
        EXPECT_EQ(as_json(collab::current_session(ann.collab, project)), expected) << fields;
    }
}

TEST_F(Running, ThePageFollowsAPersonAndSwitchesPointers) {
    EXPECT_EQ(failure_of(live_session::follow(ann.collab, project, "bob")), "You are not in live work.");
    // The choice is accepted without a session, though no view goes out; the join below starts
    // from it.
    must(live_session::set_pointers(ann.collab, false));
    EXPECT_EQ(shown(ann), nullptr);

    go_live(ann);
    EXPECT_EQ(member(shown(ann), "pointers"), false);
    must(live_session::set_pointers(ann.collab, true));
    EXPECT_EQ(member(shown(ann), "pointers"), true);

    must(live_session::follow(ann.collab, project, "bob"));
    // This has to be awaited, unlike the pointers above, whose view is there when the call
    // returns.
    await_shown(ann, "following", "bob");
    must(live_session::follow(ann.collab, project, std::nullopt));
    await_shown(ann, "following", nullptr);
}

TEST_F(Running, ThePassIsRenewedEveryTwelveMinutesAndWrittenNowhere) {
    testing::internal::CaptureStderr();
    go_live(ann);
    // 715 s and 5 s make 720 s, which is twelve minutes, so the first renewal falls due at the
    // second step.
    let_pass(715s);
    EXPECT_THAT(sent(ann, "session_pass"), IsEmpty());
    let_pass(5s);
    EXPECT_THAT(sent(ann, "session_pass"), SizeIs(1));

    service.inject(standin::Fault::status(503), {"POST */relay-pass"});
    // The renewal at the end of these 720 s fails, and the next one comes a full twelve minutes
    // later: 715 s bring nothing, and 5 s more bring the second pass.
    let_pass(720s);
    let_pass(715s);
    EXPECT_THAT(sent(ann, "session_pass"), SizeIs(1));
    let_pass(5s);
    const auto renewals = sent(ann, "session_pass");
    ann.save("Bass", "D A");
    live_session::leave(ann.collab, project);

    const auto log = testing::internal::GetCapturedStderr();
    EXPECT_THAT(log, HasSubstr("[live] could not renew the relay pass: "));
    auto written = log + json_text(ann.page.received("collab://live-session"));
    for (const auto& file : files_below(ann.home.path())) written += content_of(ann.home / file);
    ASSERT_THAT(renewals, SizeIs(2));
    // The pass that came with the session and both renewed ones must appear neither in the log,
    // nor in a view, nor in a file below Ann's home.
    for (const auto& message : {sent(ann, "session").at(0), renewals[0], renewals[1]}) {
        EXPECT_FALSE(contains(written, must(text_of(member(message, "pass")))));
    }
}

TEST_F(Running, APassThatArrivesAfterItsSessionIsNotHandedToTheNext) {
    join_with_silent_script(ann);
    service.inject(standin::Fault::silence(), {"POST */relay-pass"});
    ann.clock.await_sleeper(5s);
    ann.clock.advance(720s);
    // Once the fault has struck, the first session's request is under way and stays unanswered
    // until release().
    ASSERT_TRUE(eventually([&] { return service.faults_struck() == 1; }));

    live_session::leave(ann.collab, project);
    must(join(ann));
    ann.clock.await_sleeper(5s);
    // From here on, only the first session's thread can begin a new sleep.
    ann.clock.advance(1s);
    service.release();
    // A new sleep shows that the first thread is done with its late answer. Without this wait the
    // check below could pass before the pass had even arrived.
    ann.clock.await_sleeper(5s);
    EXPECT_THAT(sent(ann, "session_pass"), IsEmpty());
}

TEST_F(Running, ThePageEndsUpRightWhenReportsJoinsAndLeavesRace) {
    // With the script silent, the reported states come from the racers alone.
    ann.live.faults.lock()->ignores_sessions = true;
    for (int round = 0; round < 10; ++round) {
        const auto repeatedly = [&](auto move) {
            return ann.in_background([move] {
                for (int times = 0; times < 4; ++times) move();
            });
        };
        std::array racers{repeatedly([&] { must(join(ann)); }),
                          repeatedly([&] { must(join(ann)); }),
                          repeatedly([&] { live_session::leave(ann.collab, project); }),
                          repeatedly([&] { live_session::on_live_changed(ann.collab); }),
                          repeatedly([&] { must(live_session::set_pointers(ann.collab, true)); }),
                          repeatedly([&] { report(R"({"state": "live", "sounds": [{"track": "t"}]})"); }),
                          repeatedly([&] { report(R"({"state": "left"})"); })};
        for (auto& racer : racers) racer.get();

        // The racers are done, so the page's last view must agree with the current session, or say
        // "left" if there is none.
        const auto view = collab::current_session(ann.collab, project);
        EXPECT_EQ(member(shown(ann), "state"), view ? view->state : "left");
    }

    // Every session that began has ended exactly once, before the next one was shown.
    live_session::leave(ann.collab, project);
    bool in_session = false;
    std::size_t ends = 0;
    for (const auto& view : ann.page.received("collab://live-session")) {
        const bool left = member(view, "state") == "left";
        // Outside a session only "joining" may be shown, so a second "left" in a row or a late
        // report after an end fails here.
        EXPECT_TRUE(in_session || member(view, "state") == "joining");
        in_session = !left;
        ends += left ? 1 : 0;
    }
    EXPECT_THAT(sent(ann, "session"), SizeIs(ends));
}

}  // namespace
}  // namespace vendarilo::test
