#include "account/settings.hpp"
#include "base/json_file.hpp"
#include "collab/flows/get_changes.hpp"
#include "collab/live_session/check.hpp"
#include "collab/live_session/relay.hpp"
#include "collab/live_session/script_version.hpp"
#include "tests/collab/live_session/live_studio.hpp"

namespace vendarilo::test {
namespace {

using standin::Fault;
using testing::IsEmpty;
using testing::SizeIs;

using Joining = LiveStudio;

// Gives the answer to whether the user may keep their own set, which exists only where join() asks
// instead of joining.
const Json& can_keep(const Json& answer) { return member(member(answer, "needsSwitch"), "canKeep"); }

TEST_F(Joining, AtTheBaseStartsTheSessionAndTheNextPersonFindsIt) {
    const auto version = head().id;
    EXPECT_EQ(go_live(ann), json(R"({"joined": true, "peers": [], "switchedTo": null, "copy": null})"));
    // The page has to hear "joining" before anything else about the session.
    EXPECT_EQ(member(ann.page.received("collab://live-session").front(), "state"), "joining");

    auto message = sent(ann, "session").at(0);
    // The pass differs on each run, so its beginning is checked here and its value is then copied
    // into the expected message.
    EXPECT_THAT(must(text_of(message["pass"])), testing::StartsWith("pass-"));
    EXPECT_EQ(message, (Json{{"v", 1},
                             {"type", "session"},
                             {"relay", service.origin() + "/relay/"},
                             {"room", project},
                             {"pass", message["pass"]},
                             {"peer", head().author.id},
                             {"name", "Ann"},
                             {"role", "owner"},
                             {"full", true},
                             {"epoch", {{"versionId", version}, {"seq", nullptr}}},
                             {"uids", song().uids()}}));

    // Bob must get the version the session began with, although main has a newer one by then.
    seed_version(ann, song_with_bass("newer than the session"));
    EXPECT_THAT(elements(member(go_live(bob), "peers")), SizeIs(1));
    EXPECT_EQ(member(sent(bob, "session").at(0), "epoch"), (Json{{"versionId", version}, {"seq", 1}}));
    await_shown(ann, "peers", member(shown(bob), "peers"));
    EXPECT_THAT(elements(member(shown(ann), "peers")), SizeIs(2));
}

TEST_F(Joining, AgainAsksNobodyUnlessTheSessionHasFailed) {
    join_with_silent_script(ann);
    service.clear_requests();
    EXPECT_EQ(must(join(ann)), json(R"({"joined": true, "already": true})"));
    EXPECT_THAT(service.requests(), IsEmpty());

    ann.live.script().send("session_state", {{"state", "error"}});
    await_shown(ann, "state", "error");
    // Forgets the earlier views, so that the two counted below belong to the second join.
    ann.page.forget();
    Guarded<std::vector<bool>> active_at_each_view;
    const auto listening = ann.page.listen([&](std::string_view event, const Json&) {
        if (event == "collab://live-session")
            active_at_each_view.lock()->push_back(ann.collab.ACTIVE.lock()->has_value());
    });
    must(join(ann));
    const auto views = ann.page.received("collab://live-session");
    ASSERT_THAT(views, SizeIs(2));
    EXPECT_EQ(member(views[0], "error"), "replaced");
    EXPECT_EQ(member(views[1], "state"), "joining");
    EXPECT_EQ(active_at_each_view.copy(), std::vector({false, true})) << "the session before has ended first";
    EXPECT_THAT(sent(ann, "session"), SizeIs(2));
    // The script itself reported the failure, so it is not told to end that session.
    EXPECT_THAT(sent(ann, "session_end"), IsEmpty());
}

TEST_F(Joining, SharesChangesOnTopOfTheHeadFirst) {
    // Ann stands at the head with one saved change. That is shared without a question, and the
    // session starts from the new version, so nothing was switched.
    ann.save("Bass", "D A");
    EXPECT_EQ(member(go_live(ann), "switchedTo"), nullptr);
    EXPECT_EQ(head().note, "Live work, saved automatically");
    EXPECT_EQ(set_of(head()).outline(), "Bass: D A, Drums: four");
    EXPECT_EQ(started_from(ann), head().id);
}

TEST_F(Joining, SharesAlthoughBehindWhenTheHeadWasMadeInTheSetsLastLiveWork) {
    const auto session_began = WallTime(1'700'000'000s);
    // Bob's version falls 10 min after the session began. It counts as made in that session only
    // if the end written by answer_after() is later than that.
    service.set_time(session_began + 10min);
    seed_version(bob, song_with_bass("half way"));
    ann.save("Bass", "all the way");
    const auto answer_after = [&](const std::string& fp, WallTime ended) {
        must(write_json(collab::live_work_file(ann.folder()), collab::LiveWork{fp, iso(session_began), iso(ended)}));
        return must(join(ann));
    };

    // The time fits here, as 10 min lies before the end at 20 min, but the fingerprint belongs to
    // another set.
    EXPECT_TRUE(answer_after("another set's", session_began + 20min).contains("needsSwitch"));
    // Now the fingerprint fits, but the session ended at 5 min, before the head was made at 10
    // min.
    EXPECT_TRUE(answer_after(ann.set().fingerprint(), session_began + 5min).contains("needsSwitch"));
    EXPECT_EQ(head().number, 2);

    // Without a fingerprint, the time at which the set was saved shows where it comes from.
    EXPECT_TRUE(answer_after("", ann.clock.wall_time() + 1h).contains("joined"));
    EXPECT_EQ(set_of(head()).outline(), "Bass: all the way, Drums: four");
    EXPECT_EQ(started_from(ann), head().id);
}

TEST_F(Joining, AsksBeforeReplacingWorkAndStartsFromItWhenTheUserKeepsIt) {
    seed_version(bob, song_with_bass("Bob's"));
    ann.save("Keys", "Am");
    const auto before = ann.state();

    // Version 2 lacks Ann's new track, so the question lists Keys as lost.
    EXPECT_EQ(must(join(ann)), json(R"({"needsSwitch": {"number": 2, "canKeep": true, "copies": true,
        "lost": [{"track": "Keys", "device": "everything", "format": "", "what": "track"}]}})"));
    // If the losses cannot be worked out, the question is still asked, with null in place of the
    // list.
    must(ann.engine.fail_command("losses"));
    EXPECT_EQ(must(join(ann)),
              json(R"({"needsSwitch": {"number": 2, "canKeep": true, "copies": true, "lost": null}})"));
    // Asking must leave both the set and the page untouched.
    EXPECT_EQ(ann.state(), before);
    EXPECT_EQ(shown(ann), nullptr);

    go_live(ann, keeping);
    // The kept set becomes the head as it is, so Bob's change to Bass is no longer in it.
    EXPECT_EQ(set_of(head()).outline(), "Bass: C G, Drums: four, Keys: Am");
    EXPECT_EQ(started_from(ann), head().id);
}

TEST_F(Joining, NeverSharesPastTheReviewFlowOrIntoARunningSession) {
    ann.save("Keys", "Am");
    service.set_review_flow(project, true);
    EXPECT_EQ(can_keep(must(join(ann))), false);
    // Asking to keep does not override the review flow. The same question comes back.
    EXPECT_EQ(can_keep(must(join(ann, keeping))), false);

    service.set_review_flow(project, false);
    go_live(bob);
    // A running session already has its starting version, so Ann's set cannot become one.
    EXPECT_EQ(can_keep(must(join(ann, keeping))), false);
    EXPECT_EQ(head().number, 1);
}

TEST_F(Joining, OffersToKeepTheSetAsTheProjectStandsWhenItAsks) {
    seed_version(bob, song_with_bass("Bob's"));
    ann.save("Keys", "Am");
    for (const bool under_review_at_first : {false, true}) {
        SCOPED_TRACE(under_review_at_first);
        service.set_review_flow(project, under_review_at_first);
        // Turns the review flow over while the join is fetching versions. If it was on at first,
        // it is off when the question is asked, so keeping is allowed, and the other way round.
        // This is why the expected value equals the first state.
        const auto turn = [&, under_review_at_first] { service.set_review_flow(project, !under_review_at_first); };
        service.inject(Fault::meanwhile(turn), {"GET */versions/*"});
        EXPECT_EQ(can_keep(must(join(ann))), under_review_at_first) << "the review flow turned after the first look";
    }
}

TEST_F(Joining, TriesOneShareAndThenAsks) {
    ann.save("Keys", "Am");
    // The drafts go up beforehand, so that the share's own request is the only one left to meet
    // the fault.
    must(ann.upload_drafts());
    service.clear_requests();
    service.inject(Fault::status(500), {"POST */versions"});

    EXPECT_EQ(can_keep(must(join(ann))), true);
    EXPECT_THAT(service.requests("POST */versions"), SizeIs(1));
    // After the failed share the room is looked up once more before the user is asked, and the
    // share is not tried again.
    EXPECT_THAT(service.requests("GET */info"), SizeIs(2));
}

TEST_F(Joining, NeedsTheProjectsSetOpenInALiveWithARecentScript) {
    EXPECT_EQ(failure_of(live_session::join(ann.collab, "elsewhere")), "Open this project on this computer first.");

    must(song().write(ann.home / "Other.als"));
    // Live changes to another set during the join, after the first look at it, so the open set has
    // to be checked again later. The second call meets the other set from the start.
    service.inject(Fault::meanwhile([&] { must(ann.live.load(ann.home / "Other.als")); }), {"GET */status"});
    EXPECT_EQ(failure_of(join(ann)), "Open Song in Live first.") << "opened while the join was under way";
    EXPECT_EQ(failure_of(join(ann)), "Open Song in Live first.");
    EXPECT_THAT(sent(ann, "session"), IsEmpty());

    // Live still does not hold the project's set, yet the old script is named, so its version is
    // checked before the set.
    ann.live.script().send("hello", {{"script", "0.5"}});
    // The hello is handled on another thread, so the join has to wait until the link knows the
    // version.
    ASSERT_TRUE(eventually([&] { return ann.collab.live.snapshot().script_version == "0.5"; }));
    EXPECT_EQ(failure_of(join(ann)), "Update the Vendarilo script first.");
    EXPECT_EQ(failure_of(live_session::collab_live_check(ann.collab)), "Update the Vendarilo script first.");

    ann.live.disconnect();
    ASSERT_TRUE(eventually([&] { return !ann.collab.live.connected(); }));
    EXPECT_EQ(failure_of(join(ann)), "Open Live first.");
}

TEST_F(Joining, WaitsUntilLiveHasLoadedAMergeIntoItsSet) {
    must(update_settings(ann.app, [](Settings& settings) { settings.collab_merged_set_in_place = true; }));
    seed_version(bob, song_with_bass("Bob's"));
    // The merge is written into the set's own file, but Live ignores the request to open it and
    // goes on holding the old content. Joining now would start the session from a set that no
    // longer matches the file.
    ann.live.faults.lock()->ignores_opens = true;
    must(collab::flows::get_changes(ann.collab, project));
    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted);
        EXPECT_EQ(failure_of(join(ann)), "Open Song in Live first.") << "Live still holds the set from before";
        // The second round shows that the pending load is remembered across a restart of the
        // application.
        if (!restarted) ann.restart();
    }
    EXPECT_THAT(sent(ann, "session"), IsEmpty());

    // Only a real load clears the obstacle. The session then starts from the merged head.
    must(ann.live.load(ann.set_path()));
    EXPECT_EQ(member(go_live(ann), "joined"), true);
    EXPECT_EQ(started_from(ann), head().id);
}

TEST_F(Joining, SaysWhatWentWrongWithTheRoom) {
    ann.save("Keys", "Am");
    // Puts a draft on the server, whose id is valid but names no version in main.
    must(ann.upload_drafts());
    const auto room_at = [](const std::string& id) {
        // A well-formed answer about the room, in which only the version id varies.
        return Fault::status(200, json_text(Json{{"epoch", {{"versionId", id}, {"seq", 1}}}}));
    };
    const std::string unreachable = "Could not reach live work. Check your connection and try again.";
    const std::vector<std::pair<Fault, std::string>> cases{
        {Fault::status(403), "You are not in this project's live work."},
        {Fault::status(502), unreachable},
        {Fault::dropped(), unreachable},
        {Fault::cut_body(), unreachable},
        {Fault::status(200, R"({"epoch": {"seq": 1}})"), "Live work sent an answer this app does not understand."},
        {room_at(posted_drafts().at(0).id), "Live work can only start from a version in main."},
        {room_at("../../other/status?"), "That id is not valid."},
    };
    for (const auto& [fault, sentence] : cases) {
        service.inject(fault, {"GET */info"});
        EXPECT_EQ(failure_of(join(ann)), sentence);
    }
    EXPECT_THAT(service.requests("* *other*"), IsEmpty());
    // All of these failures come before the page is shown a session.
    EXPECT_EQ(shown(ann), nullptr);
}

TEST_F(Joining, GivesThePassOnlyToARelayThatIsSecureOrOnThisComputer) {
    auto pass = must(live_session::new_pass(ann.api(), project));
    const auto outcome = [&](const std::string& url) {
        pass.url = url;
        return failure_of(live_session::room_info(ann.app, pass));
    };
    for (const auto* const url : {"http://example.com", "http://localhost@example.com", "http://localhost.example.com",
                                  "http://127.0.0.1:80@example.com", "ws://localhost", "localhost", ""}) {
        EXPECT_EQ(outcome(url), "Live work is not set up on this server yet.") << url;
    }
    // Scheme and host are compared without regard to case, and extra slashes at the end do no
    // harm. failure_of() gives "(succeeded)" when there was no failure.
    EXPECT_EQ(outcome(fmt::format("HTTP://LocalHost:{}/relay//", service.port())), "(succeeded)");
}

TEST_F(Joining, TheCheckListsTheScriptsItemsAndFailsWithAnyOfThem) {
    auto expected = json(R"({"ok": true, "live": "12.1.5", "script": "0.5.1", "platform": "macos",
        "checks": [{"name": "tracks", "ok": true, "detail": 2}]})");
    // Taken from the configuration, so the test holds for any version of the application.
    expected["app"] = ann.app.config.version;
    EXPECT_EQ(must(as_page_json(live_session::collab_live_check(ann.collab))), expected);

    ann.live.faults.lock()->fails_probes = true;
    // Only the overall result changes. The listed item still reports success, so the verdict
    // cannot be worked out from "checks" alone.
    expected["ok"] = false;
    EXPECT_EQ(must(as_page_json(live_session::collab_live_check(ann.collab))), expected);
}

TEST(ScriptVersions, CompareNumberByNumber) {
    for (const auto* const version : {"0.5.1", "0.5.1.0", "0.10", "1", " 0.6 ", "0.+5.2"}) {
        EXPECT_TRUE(live_session::version_at_least(version, "0.5.1.0")) << version;
    }
    // A part that is negative, too large for a number or followed by other text makes the whole
    // version fail, and so does an empty one.
    for (const auto* const version : {"", "0.5", "0.5.1-beta", "0.4.99", "0.5.-1", "0.99999999999999999999"}) {
        EXPECT_FALSE(live_session::version_at_least(version, "0.5.1")) << version;
    }
}

}  // namespace
}  // namespace vendarilo::test
