/*
 * Runs the status poll against a test service and a clock that the tests move, and checks what one
 * pass tells the page and the tray. The page gets an event for a project whose status was
 * answered. The tray text depends as well on which set is open in Live. The fixture starts the
 * poll once, and each test then changes the service, the registry or the open set between passes.
 */
#include "collab/drafts/poll.hpp"

#include "account/sign_in.hpp"
#include "collab/store/registry.hpp"
#include "tests/collab/support/studio.hpp"

namespace vendarilo::collab::drafts {
namespace {

using namespace test;
using standin::always;
using standin::Fault;
using testing::IsEmpty;
using testing::SizeIs;

class StatusPoll : public Studio {
protected:
    StatusPoll() {
        start_project();
        // An absent notice is stored as "(none)", so a tray that was cleared can be told from one
        // that was never written.
        drafts::start_poll(ann.collab,
                           [&tray = tray](const auto& notice) { tray.exchange(notice.value_or("(none)")); });
    }

    /// The events of one pass.
    std::vector<Json> next_pass() {
        // Old events are dropped first, so the result holds this pass alone. Moving the clock by
        // 30 s starts the pass, and the next 30 s sleeper shows that it has ended before the page
        // is read.
        ann.page.forget();
        ann.clock.elapse(30s);
        ann.clock.await_sleeper(30s);
        return ann.page.received("collab://status");
    }

    Guarded<std::string>& tray = ann.own<Guarded<std::string>>();
    const std::string notice = "New version in Demo: Get changes in the panel.";
};

TEST_F(StatusPoll, TellsThePageOfANewVersionAndTheTrayWhileItsSetIsOpen) {
    const auto base = head().id;
    EXPECT_EQ(member(next_pass().at(0), "behind"), false);
    EXPECT_EQ(tray.copy(), "(none)");

    seed_version(bob, song());
    const auto status = must(ann.api().get<api::Status>(api::project_path(project, "/status"))).raw;
    const Json behind{
        {"baseNumber", 1}, {"baseVersionId", base}, {"behind", true}, {"projectId", project}, {"status", status}};
    EXPECT_EQ(next_pass(), std::vector<Json>(1, behind));
    EXPECT_EQ(tray.copy(), notice);

    const auto next_door = with_ending(ann.folder(), " (2)") / "Song.als";
    // The neighbour's name, "Demo (2)", begins with the project folder's own name, so comparing
    // paths as plain text prefixes would take its set for the project's. The second spelling
    // starts inside the project and leaves it through "..".
    must(song().write(next_door));
    for (const auto& spelt : {next_door, ann.folder() / "Samples/../../Demo (2)/Song.als"}) {
        must(ann.live.load(spelt));
        EXPECT_THAT(next_pass(), SizeIs(1));
        EXPECT_EQ(tray.copy(), "(none)") << spelt;
    }
}

TEST_F(StatusPoll, ClaimsNothingForAPassThatTheServiceLeftUnanswered) {
    service.inject(Fault::dropped(), {.pattern = "* */status", .times = always});
    // Without an answer the page hears nothing, and the tray says that the check failed instead of
    // showing a clean state.
    EXPECT_THAT(next_pass(), IsEmpty());
    EXPECT_EQ(tray.copy(), unchecked_notice);

    service.clear_faults();
    EXPECT_THAT(next_pass(), SizeIs(1));
    EXPECT_EQ(tray.copy(), "(none)");
}

TEST_F(StatusPoll, AFolderThatAnotherProjectTookSpeaksOnlyForThatProject) {
    const auto earlier = service.add_project(ann.email, "Demo");
    // Two versions are more than the base number 1 in this folder's state, so a pass that measured
    // the earlier project against that state would report it as behind.
    for (int number = 0; number < 2; ++number) service.add_version(earlier, ann.email, {.set = song().text()});
    ann.list_earlier_project_here(earlier);

    const auto passed = next_pass();
    ASSERT_THAT(passed, SizeIs(1));
    EXPECT_EQ(member(passed.at(0), "projectId"), project);
    EXPECT_EQ(member(passed.at(0), "behind"), false);
    EXPECT_EQ(tray.copy(), "(none)");
}

TEST_F(StatusPoll, GoesOnPastBrokenProjectsAndRestsWhileSignedOut) {
    const auto folder = ann.folder();
    must(register_project(ann.app, {"no-state", ann.home / "nowhere", false}));
    must(register_project(ann.app, {"unknown-to-the-service", folder, false}));
    // The true flag, which keeps the drafts worker from uploading, does not keep the poll from
    // reporting.
    must(register_project(ann.app, {project, folder, true}));
    seed_version(bob, song());
    EXPECT_THAT(next_pass(), SizeIs(1));
    EXPECT_EQ(tray.copy(), notice);

    const auto elsewhere = ann.home / "Elsewhere/Song.als";
    must(song().write(elsewhere));
    must(ann.live.load(elsewhere));
    EXPECT_THAT(next_pass(), SizeIs(1));
    EXPECT_EQ(tray.copy(), "(none)");

    // The unchecked notice appears even though the open set lies outside the project.
    service.inject(Fault::dropped(), {.pattern = "* */status", .times = always});
    EXPECT_THAT(next_pass(), IsEmpty());
    EXPECT_EQ(tray.copy(), unchecked_notice);

    must(forget_sign_in(ann.app));
    // Cleared after the sign-out, so that a request seen below could come from the signed-out pass
    // alone.
    service.clear_requests();
    EXPECT_THAT(next_pass(), IsEmpty());
    EXPECT_THAT(service.requests(), IsEmpty());
    EXPECT_EQ(tray.copy(), unchecked_notice);
}

}  // namespace
}  // namespace vendarilo::collab::drafts
