/*
 * Creates projects out of a set on Ann's desktop and checks the new folder, the saved state, the
 * version on the service and the copy Bob gets by opening it. Refusals and failures are judged by
 * what they leave behind: no project, no folder and no registry entry. The last test leaves the
 * service out and lets several threads claim one folder name at once, which is what a flow's
 * clean-up relies on.
 */
#include "collab/flows/create.hpp"

#include <latch>

#include "base/files.hpp"
#include "collab/flows/half_made.hpp"
#include "collab/flows/new_folder.hpp"
#include "collab/flows/open.hpp"
#include "collab/store/folder.hpp"
#include "collab/store/registry.hpp"
#include "tests/collab/support/studio.hpp"

namespace vendarilo::test {
namespace {

namespace flows = collab::flows;
using standin::Fault;
using testing::ElementsAre;
using testing::IsEmpty;

class Creating : public Studio {
protected:
    // The kick lies where the song expects it, so a plain `create` finds nothing missing.
    Creating() {
        must(song().write(original));
        put_file(ann.home / "Desktop/Samples/kick.wav", "the kick");
    }

    Result<Json> create(std::string_view name, bool confirm = false) {
        return as_page_json(ann.run([&] { return flows::create(ann.collab, original, name, confirm); }));
    }

    // A root that does not exist yet counts as having no projects.
    std::vector<Path> project_folders() const { return folder_items(root).value_or(std::vector<Path>()); }

    // The extension is in capitals to show that case does not matter; the project's copy ends in
    // ".als".
    Path original = ann.home / "Desktop/Idea.ALS";
    Path root = ann.home / "Music/Vendarilo/Projects";
};

TEST_F(Creating, MakesACopyThatLiveOpensAndAFirstVersionThatOthersCanPlay) {
    // The outer blanks go. The colon stays in the project's name but turns into a dash in the
    // folder and the set's file name.
    const auto answer = must(create("  Night: Drive "));
    project = must(text_of(member(answer, "projectId")));

    EXPECT_EQ(answer,
              (Json{{"projectId", project},
                    {"folder", path_text(root / "Night- Drive")},
                    {"missing", Json::array()},
                    {"message",
                     "Your project now lives in Music › Vendarilo › Projects › Night- Drive. Work in this copy."}}));
    EXPECT_EQ(ann.state(), (collab::State{.project_id = project,
                                          .project_name = "Night: Drive",
                                          .role = "owner",
                                          .set_name = "Night- Drive.als",
                                          .base_version_id = head().id,
                                          .base_number = 1}));
    EXPECT_EQ(head().note, "First version");
    EXPECT_EQ(ann.live.set_path(), ann.set_path());
    // The base files kept on disk must be the very ones the service holds for version 1, since
    // later merges compare against them.
    EXPECT_EQ(content_of(collab::base_set_file(ann.folder())), service.project(project).set_of(head()));
    EXPECT_EQ(json(content_of(collab::base_manifest_file(ann.folder()))), head().manifest);
    // The set on the desktop is left as it was.
    EXPECT_EQ(content_of(original), song().text());
    EXPECT_THAT(ann.steps(), ElementsAre("upload"));

    service.add_member(project, bob.email, standin::Role::Editor);
    must(flows::open(bob.collab, project, false));
    EXPECT_EQ(bob.live.set().outline(), song().outline());
    // Bob can have the kick only through the service, so this proves that the sample was uploaded
    // as well.
    EXPECT_EQ(content_of(bob.folder() / bob.set().track("Drums").samples.at(0)), "the kick");
}

TEST_F(Creating, RefusesWhatIsNoSetOrNoName) {
    put_file(ann.home / "Song.wav", "");
    must(create_folder(ann.home / "Folder.als"));
    // The last one names a set that exists, but by a relative path, which is refused too.
    for (const auto& set : {ann.home / "Song.wav", ann.home / "Folder.als", ann.home / "Gone.als",
                            original.lexically_relative(std::filesystem::current_path())}) {
        // Confirming is set, so the refusal cannot be the question about missing files.
        EXPECT_EQ(failure_of(flows::create(ann.collab, set, "Demo", true)),
                  "Choose an Ableton Live set (.als) on this computer.");
    }
    for (const auto& name : {std::string(" \t"), std::string(121, 'x')}) {
        EXPECT_EQ(failure_of(create(name)), "Give the project a name of up to 120 characters.");
    }
    EXPECT_THAT(project_folders(), IsEmpty());
    // Without the blank this is é and 119 letters: 120 characters, though 121 bytes. The limit
    // counts characters after trimming.
    must(create(" é" + std::string(119, 'x')));
}

TEST_F(Creating, ASetThatLacksFilesNeedsConfirming) {
    must(remove_item(ann.home / "Desktop/Samples/kick.wav"));
    const auto asked = must(create("Demo"));
    // A null id marks the answer as a question. Nothing may have been sent or created before it is
    // confirmed.
    EXPECT_EQ(asked.at("projectId"), nullptr);
    EXPECT_THAT(text_of(asked.at("missing").at(0).at("path")), testing::Optional(testing::EndsWith("kick.wav")));
    EXPECT_THAT(service.requests(), IsEmpty());
    EXPECT_THAT(project_folders(), IsEmpty());

    // Confirming does not hide what is missing; the same list is given again.
    EXPECT_EQ(must(create("Demo", true)).at("missing"), asked.at("missing"));
    EXPECT_EQ(service.project_ids().size(), 1);
}

TEST_F(Creating, AFailureLeavesNeitherAnEmptyProjectNorAFolderAndSparesItsNamesake) {
    put_file(root / "Demo/Mine.als", "somebody's work");
    // These are the requests a creation makes, in order, so that it is stopped at each stage.
    for (const auto* const request : {"POST */projects", "POST */blobs/check", "PUT /storage/*", "POST */versions"}) {
        SCOPED_TRACE(request);
        // The fault lasts, so that a retry does not get past it.
        service.inject(Fault::status(503), {.pattern = request, .times = standin::always});
        EXPECT_THAT(failure_of(create("Demo")), testing::HasSubstr("(503)"));
        service.clear_faults();

        EXPECT_THAT(service.project_ids(), IsEmpty());
        EXPECT_THAT(project_folders(), ElementsAre(root / "Demo"));
        EXPECT_THAT(collab::load_registry(ann.app), IsEmpty());
    }
    // None of the failed rounds has used up a name, so the first free one is still "(2)".
    EXPECT_EQ(must(create("Demo")).at("folder"), path_text(root / "Demo (2)"));
    EXPECT_THAT(files_below(root / "Demo"), ElementsAre("Mine.als"));
}

TEST_F(Creating, LeavesAFolderThatAnOpeningLeftHalfMadeToThatProject) {
    seed_project();
    // The note marks the folder as another project's unfinished opening. Taking it over would mix
    // the two.
    must(flows::note_half_made(root / "Demo", {.project_id = project, .name = "Demo", .by = "open"}));

    const auto answer = must(create("Demo"));
    EXPECT_NE(member(answer, "projectId"), project);
    EXPECT_EQ(member(answer, "folder"), path_text(root / "Demo (2)"));
    // The seeded project still has its one version, so the new set did not go there.
    EXPECT_EQ(service.project(project).versions.size(), 1);
}

TEST(NewFolders, AreNeverSharedSoOnesCleanUpSparesTheOthers) {
    constexpr int flow_count = 8;
    Computer computer;
    // A clash of threads does not show up in each run, hence the repeats.
    for (int round = 0; round < 20; ++round) {
        const auto root = computer.home / std::to_string(round);
        std::latch start(flow_count);
        std::vector<std::future<flows::NewFolder>> claims(flow_count);
        for (auto& claim : claims) {
            claim = computer.in_background([&] {
                // Holds the threads until all eight are here, so that they claim at the same
                // moment.
                start.arrive_and_wait();
                return must(flows::NewFolder::claim(root, "Demo", [](const Path&) -> Result<> { return {}; }));
            });
        }
        std::vector<flows::NewFolder> folders;
        folders.reserve(flow_count);
        for (auto& claim : claims) folders.push_back(claim.get());
        // As many folders as claims means that no two threads were given the same one.
        ASSERT_EQ(must(folder_items(root)).size(), flow_count);

        // Taken out first, because `clear` destroys the object it comes from.
        const auto kept = folders.front().path();
        folders.front().keep();
        // Destroying a claim removes its folder unless `keep` was called, and must remove no
        // other.
        folders.clear();
        ASSERT_THAT(must(folder_items(root)), ElementsAre(kept));
    }
}

}  // namespace
}  // namespace vendarilo::test
