/*
 * Tests how a project, or one old version of it, becomes a folder on bob's computer and opens in
 * his Live. Ann's side or the service first supplies versions, then the fixture's helpers run the
 * flow as bob and the tests inspect folders, state, requests and Live. Working copies belong under
 * Projects; listeners' copies and old versions share Read-only, so several tests deal with names
 * that meet there. The rest cover blockers, warnings, failures and unsuitable paths. The helpers
 * read the project member at the time of the call, so a test switches projects by assigning it.
 */
#include "collab/flows/open.hpp"

#include "base/files.hpp"
#include "collab/flows/half_made.hpp"
#include "collab/flows/local.hpp"
#include "collab/store/folder.hpp"
#include "collab/store/registry.hpp"
#include "tests/collab/support/studio.hpp"

namespace vendarilo::test {
namespace {

namespace flows = collab::flows;
using standin::Fault;
using testing::IsEmpty;

class Opening : public Studio {
protected:
    Result<Json> open(bool confirm = false) {
        return as_page_json(bob.run([&] { return flows::open(bob.collab, project, confirm); }));
    }

    Result<Json> open_version(const std::string& id) {
        return as_page_json(bob.run([&] { return flows::open_version(bob.collab, project, id); }));
    }

    // Builds the complete answer for an opening that did not happen. Comparing whole objects means
    // that an extra member, such as "folder", would fail the test.
    static Json stopped(const std::vector<std::string>& blockers, const std::vector<std::string>& warnings) {
        return {{"opened", false}, {"blockers", blockers}, {"warnings", warnings}};
    }

    Path music = bob.home / "Music/Vendarilo";
};

TEST_F(Opening, FetchesTheHeadIntoANewCopyAndLaterJustOpensThatCopy) {
    seed_project();
    const auto folder = music / "Projects/Demo";
    EXPECT_EQ(must(open()), (Json{{"opened", true},
                                  {"blockers", Json::array()},
                                  {"warnings", Json::array()},
                                  {"folder", path_text(folder)}}));
    EXPECT_EQ(bob.state(), (collab::State{.project_id = project,
                                          .project_name = "Demo",
                                          .role = "editor",
                                          .set_name = "Song.als",
                                          .base_version_id = head().id,
                                          .base_number = 1}));
    EXPECT_EQ(bob.live.set_path(), folder / "Song.als");
    EXPECT_EQ(content_of(folder / "Samples/kick.wav"), "the kick");
    EXPECT_EQ(content_of(collab::base_set_file(folder)), song().text());
    EXPECT_EQ(json(content_of(collab::base_manifest_file(folder))), head().manifest);

    bob.save("Bass", "mine");
    // With the service stopped, the second opening can only succeed from the local copy. Its
    // answer has no "folder", as no copy was made, and the unsent "mine" must survive.
    service.stop();
    EXPECT_EQ(must(open()), json(R"({"opened": true, "blockers": [], "warnings": []})"));
    must(flows::open_my_set(bob.collab, project));
    // Three calls: the first opening, the one without the service, and open_my_set.
    EXPECT_EQ(bob.tool_calls("open").size(), 3);
    EXPECT_EQ(bob.live.set().track("Bass").notes, "mine");
}

TEST_F(Opening, ACopyWhoseSetIsGoneIsLeftAloneBesideANewOne) {
    start_project();
    // The folder is still there but its set no longer has the recorded name. A new copy goes to
    // "Demo (2)", and the renamed set keeps its content.
    must(rename_path(bob.set_path(), bob.folder() / "Renamed.als"));
    must(open());
    EXPECT_EQ(bob.folder(), music / "Projects/Demo (2)");
    EXPECT_EQ(content_of(music / "Projects/Demo/Renamed.als"), song().text());
}

TEST_F(Opening, AFolderThatAnEarlierOpeningLeftHalfMadeGoesAndOneOfAnotherProjectStays) {
    seed_project();
    const auto projects = music / "Projects";
    // Three leftovers: Demo and Demo (3) are marked with this project, Demo (2) with another.
    // Opening clears the first and third, then uses the freed name Demo for the new copy.
    for (const auto& [folder, id] : {std::pair{"Demo", project}, {"Demo (2)", "another"}, {"Demo (3)", project}}) {
        must(flows::note_half_made(projects / folder, {.project_id = id, .name = "Demo", .by = "open"}));
        put_file(projects / folder / "Samples/kick.wav", "half");
    }

    EXPECT_EQ(member(must(open(true)), "folder"), path_text(projects / "Demo"));
    EXPECT_EQ(content_of(projects / "Demo/Samples/kick.wav"), "the kick");
    // Exactly two folders remain, so Demo (3) was removed although its name was not needed.
    EXPECT_EQ(must(folder_items(projects)), (std::vector{projects / "Demo", projects / "Demo (2)"}));
    EXPECT_EQ(content_of(projects / "Demo (2)/Samples/kick.wav"), "half");
}

TEST_F(Opening, AListenerGetsACopyThatCannotChangeTheProject) {
    seed_project(song(), song_files(), standin::Role::Listener);
    must(open());
    EXPECT_EQ(bob.folder(), music / "Read-only/Demo");
    EXPECT_TRUE(bob.state().read_only);
    // The read-only mark is kept both in the copy's state and in the registry.
    EXPECT_TRUE(collab::load_registry(bob.app).at(0).read_only);
    EXPECT_EQ(failure_of(flows::writable(bob.collab, project)),
              "This is a read-only copy. Listeners cannot change the project.");
}

TEST_F(Opening, AnotherLiveReleaseStopsItEvenWhenConfirmed) {
    seed_project({.tracks = song().tracks, .creator = "Ableton Live 11.3.2"});
    // A differing Live release is a blocker, and confirming lifts only warnings. The text names
    // 11.3, without the last part of 11.3.2.
    EXPECT_EQ(must(open(true)), stopped({"This project needs Live 11.3. You have Live 12.1."}, {}));
    EXPECT_FALSE(path_exists(music));
}

TEST_F(Opening, WarningsStopItUntilTheyAreConfirmed) {
    seed_project();
    service.change_project(project, [](standin::Project& held) {
        auto& manifest = held.versions.back().manifest;
        manifest["plugins"] = json(R"([{"name": "Verb", "format": "VST3"}])");
        // Strings is listed twice and ahead of Brass, yet the expected warnings name each Pack
        // once, in alphabetical order.
        manifest["factory"] = json(R"([{"pack": "Strings"}, {"pack": "Brass"}, {"pack": "Strings"}])");
    });
    must(bob.engine.set_missing_plugins({"Verb"}));
    must(bob.engine.set_missing_packs({"Strings", "Brass"}));
    EXPECT_EQ(must(open()), stopped({}, {"The Brass Pack is not installed on this computer.",
                                         "The Strings Pack is not installed on this computer.",
                                         "Verb (VST3) was not found on this computer."}));

    bob.live.disconnect();
    // The app notices the lost connection with a delay. Opening before that could still find a
    // Live version and give other warnings.
    ASSERT_TRUE(eventually([&] { return !bob.collab.live.connected(); }));
    must(bob.engine.fail_command("machine-check"));
    const std::vector<std::string> unchecked = {
        "Open Live with the Vendarilo script so the app can check your Live version.",
        "Vendarilo could not check this computer's Packs and plugins."};
    EXPECT_EQ(must(open()), stopped({}, unchecked));
    EXPECT_FALSE(path_exists(music));
    // A stopped opening must leave neither a music folder nor scratch files.
    EXPECT_THAT(files_below(collab::scratch_dir(bob.app)), IsEmpty());

    // Confirming does not silence the warnings: the answer still carries them, now beside a
    // finished copy.
    EXPECT_EQ(must(open(true)).at("warnings"), Json(unchecked));
    EXPECT_EQ(bob.set().outline(), song().outline());
}

TEST_F(Opening, AFailureBeforeTheCopyIsCompleteLeavesNothingBehind) {
    project = service.add_project(bob.email, "Empty");
    EXPECT_EQ(failure_of(open()), "This project has no version yet.");

    seed_project();
    for (const int nth : {1, 2}) {
        // Damages either the first or the second download. In the second case one file has already
        // arrived intact, so partial work has to be cleared away as well.
        service.inject(Fault::wrong_bytes(), {.pattern = "GET /storage/*", .nth = nth, .times = standin::always});
        EXPECT_EQ(failure_of(open()), "A file was damaged in transfer.");
        service.clear_faults();
    }
    // The registry must exist before it can be made unreadable. The inner block ends that state,
    // so the calls after it can read the file again.
    put_file(collab::registry(bob.app), "[]");
    {
        const UnreadableFile unreadable(collab::registry(bob.app));
        EXPECT_THAT(failure_of(open()), testing::StartsWith("Could not read "));
    }
    EXPECT_THAT(must(folder_items(music / "Projects")), IsEmpty());
    EXPECT_EQ(failure_of(flows::open_my_set(bob.collab, project)), "Open this project on this computer first.");

    // From here the copy is complete, so a failure in Live is reported but the files stay.
    bob.set_tool_fails("open", true);
    EXPECT_THAT(failure_of(open()), testing::StartsWith("Could not open "));
    EXPECT_EQ(bob.set().outline(), song().outline());
}

TEST_F(Opening, HostileNamesWriteNothingOutsideTheCopy) {
    seed_project();
    // One path climbs out of the folder; the other differs from the app's own .vendarilo folder
    // only in case, which some file systems ignore. "!first.wav" sorts before both, so writing
    // files in order until the bad one would leave it behind.
    for (const auto* const path : {"../../escaped.wav", ".Vendarilo/state.json"}) {
        const auto version = seed_version(ann, song(), {{"!first.wav", "harmless"}, {path, "hostile"}});
        const auto refusal = fmt::format("The project lists a file at a path this app will not write: {}", path);
        EXPECT_EQ(failure_of(open()), refusal);
        EXPECT_EQ(failure_of(open_version(version.id)), refusal);
    }
    EXPECT_THAT(files_below(music), testing::Each(testing::EndsWith("/.project.json"))) << "only the folders' marks";

    // Unlike file paths, project and set names are adapted, not refused: slashes turn into hyphens
    // and leading dots go, so "../Demo" becomes "-Demo". The state still holds the set name as the
    // service gave it.
    service.change_project(project, [](standin::Project& held) { held.name = "../Demo"; });
    service.add_version(project, ann.email, {.set = song().text(), .set_name = "../../Song.als"});
    must(open());
    EXPECT_EQ(bob.set_path(), music / "Projects/-Demo/-..-Song.als");
    EXPECT_EQ(bob.state().main_set_name, "../../Song.als");
}

TEST_F(Opening, AnOldVersionGetsAFolderOfItsOwnThatIsRepairedOnEachVisit) {
    start_project();
    const auto first = head().id;
    seed_version(ann, {.tracks = {{"Bass", "later"}}}, {});
    const auto own_state = bob.state();
    const auto folder = music / "Read-only/Demo (v1)";

    EXPECT_EQ(must(open_version(first)), json(R"({"opened": true})"));
    EXPECT_EQ(bob.live.set_path(), folder / "Song.als");
    EXPECT_EQ(bob.live.set().outline(), song().outline());
    EXPECT_EQ(bob.state(), own_state);

    // Only the changed sample may be fetched again, hence the single storage request; requests are
    // cleared first so that earlier downloads do not count.
    put_file(folder / "Samples/kick.wav", "tampered with");
    service.clear_requests();
    must(open_version(first));
    EXPECT_EQ(content_of(folder / "Samples/kick.wav"), "the kick");
    EXPECT_EQ(service.requests("GET /storage/*").size(), 1);

    ann.save("Bass", "a draft");
    must(ann.upload_drafts());
    // A draft has an id too, but it is not part of main and is refused.
    EXPECT_EQ(failure_of(open_version(posted_drafts().at(0).id)), "Only versions in main can be opened.");
}

TEST_F(Opening, OldVersionsOfTwoProjectsOfOneNameStayApart) {
    seed_project();
    const auto earlier = project;
    const auto earlier_version = head().id;
    const auto folder = music / "Read-only/Demo (v1)";
    // A folder with a set but no project mark. The first project takes it over, and the second, of
    // the same name and version number, has to move on to "(2)".
    put_file(folder / "Song.als", "opened by an earlier release");
    must(open_version(earlier_version));
    EXPECT_EQ(bob.live.set_path(), folder / "Song.als");

    seed_project({.tracks = {{"Bass", "another song"}}}, {});
    must(open_version(head().id));
    EXPECT_EQ(bob.live.set_path(), music / "Read-only/Demo (v1) (2)/Song.als");
    EXPECT_EQ(bob.live.set().outline(), "Bass: another song");

    project = earlier;
    service.clear_requests();
    must(open_version(earlier_version));
    EXPECT_EQ(bob.live.set_path(), folder / "Song.als");
    EXPECT_EQ(bob.live.set().outline(), song().outline());
    // No downloads on the return visit: the first project finds its own folder again, with its
    // files intact.
    EXPECT_THAT(service.requests("GET /storage/*"), IsEmpty());
}

TEST_F(Opening, AnOldVersionOfAProjectWithALongNameSparesTheListenersCopy) {
    seed_project(song(), song_files(), standin::Role::Listener);
    service.change_project(project, [](standin::Project& held) { held.name = std::string(100, 'x'); });
    const auto first = head().id;
    seed_version(ann, {.tracks = {{"Bass", "later"}}}, {});
    must(open());

    must(open_version(first));
    // The listener's copy lies under Read-only too, so the version mark must survive the
    // shortening: 75 letters plus the 5 characters of " (v1)" make 80.
    EXPECT_EQ(bob.live.set_path(), music / "Read-only" / (std::string(75, 'x') + " (v1)") / "Song.als");
    EXPECT_EQ(bob.set().outline(), "Bass: later");
}

TEST_F(Opening, AnOldVersionOfAProjectWhoseNameIsLongInBytesGetsAFolderThatFits) {
    seed_project();
    std::string keys;
    for (int count = 0; count < 100; ++count) keys += "\U0001F3B9";
    service.change_project(project, [&](standin::Project& held) { held.name = keys; });

    must(open_version(head().id));
    // Here bytes set the limit: 61 keys of 4 bytes plus 5 for " (v1)" make 249. Cutting at 80
    // characters, as for the x's, would leave 75 keys, or 300 bytes.
    EXPECT_EQ(bob.live.set_path(), music / "Read-only" / (keys.substr(0, 61 * 4) + " (v1)") / "Song.als");
}

}  // namespace
}  // namespace vendarilo::test
