/*
 * Runs the flows that report on a musician's local copy, and the functions that choose set file
 * names. The first three tests start a shared project, then change its folder or the service's
 * answers and compare the JSON meant for the page. The name tests need no studio: they call the
 * naming functions directly, with a temporary folder where the result depends on which files
 * exist, first for numbering and then for length in bytes.
 */
#include "collab/flows/local.hpp"

#include "base/files.hpp"
#include "collab/flows/kept_copies.hpp"
#include "collab/flows/preview.hpp"
#include "collab/flows/set_names.hpp"
#include "collab/kept/kept.hpp"
#include "tests/collab/support/studio.hpp"

namespace vendarilo::test {
namespace {

namespace flows = collab::flows;

using LocalCopies = Studio;

TEST_F(LocalCopies, TellThePageWhatIsWaiting) {
    EXPECT_EQ(as_json(flows::local_info(ann.collab, "unknown")), nullptr);
    start_project();
    EXPECT_EQ(as_json(flows::local_info(ann.collab, project)), (Json{{"folder", path_text(ann.folder())},
                                                                     {"state", as_json(ann.state())},
                                                                     {"waiting", 0},
                                                                     {"stopped", nullptr},
                                                                     {"lastBackup", nullptr},
                                                                     {"newer", Json::array()}}));

    ann.save("Bass", "D A");
    const auto saved = as_json(flows::local_info(ann.collab, project));
    EXPECT_EQ(saved.at("waiting"), 1);
    // The backup time is the modification time of last-pack.json, so the expected value is read
    // from that file after the save and not from a clock.
    EXPECT_EQ(saved.at("lastBackup"), iso(must(file_info(ann.folder() / ".vendarilo/last-pack.json")).modified));

    // The 403 makes posting a version fail, and its message "No." has to turn up as the reason in
    // "stopped". Without the failed upload there would be no reason to find, hence the ASSERT.
    service.inject(standin::Fault::answer(standin::refusal(403, "forbidden", "No.")), {"POST */versions"});
    ASSERT_FALSE(ann.upload_drafts());
    EXPECT_EQ(as_json(flows::local_info(ann.collab, project)).at("stopped"), "No.");
}

TEST_F(LocalCopies, ListTheirNewestThirtyKeptCopies) {
    EXPECT_EQ(as_json(flows::kept_list(ann.collab, "unknown")), json(R"({"copies": [], "more": 0})"));
    start_project();
    std::string newest;
    // 32 copies are two more than the list holds, which gives 30 entries and "more": 2. Each pass
    // overwrites newest, so after the loop it holds the id that must come first.
    for (int count = 0; count < 32; ++count) {
        newest = must(must(collab::kept::keep(ann.app, ann.folder(), ann.set_path(), "refresh")));
    }
    const auto listed = as_json(flows::kept_list(ann.collab, project));
    EXPECT_EQ(listed.at("copies").size(), 30);
    EXPECT_EQ(listed.at("copies").at(0).at("id"), newest);
    EXPECT_EQ(listed.at("more"), 2);
}

TEST_F(LocalCopies, BringAKeptCopyBackBesideTheSetUnderItsOldName) {
    start_project();
    // The restored name is built from this id: 20250307T140502.123Z becomes "2025-03-07 14.05",
    // without seconds. The copy and its note must share the id, because "Sketch" comes from the
    // note.
    const std::string id = "20250307T140502.123Z";
    must(standin::ToySet{.tracks = {{"Bass", "the old line"}}}.write(collab::kept::copy_path(ann.folder(), id)));
    collab::kept::note(ann.folder(), id, "merge", "Sketch.als");

    EXPECT_EQ(must(as_page_json(flows::kept_open(ann.collab, project, id))),
              json(R"({"setName": "Sketch (copy from 2025-03-07 14.05).als", "opened": true})"));
    EXPECT_EQ(ann.live.set().outline(), "Bass: the old line");
    EXPECT_EQ(ann.set().outline(), song().outline());

    // The first restored file still holds its name, so the second gets a 2 inside the brackets.
    // Live failing to open it is no failure of the flow: the answer arrives with "opened": false.
    ann.set_tool_fails("open", true);
    EXPECT_EQ(must(as_page_json(flows::kept_open(ann.collab, project, id))),
              json(R"({"setName": "Sketch (copy from 2025-03-07 14.05 2).als", "opened": false})"));
    EXPECT_EQ(failure_of(flows::kept_open(ann.collab, "unknown", id)), "This project is not on this computer.");
}

TEST(SetNames, CarryOneVersionNumberAndNeverTakeAnotherFilesName) {
    // A "(v3)" or empty "(v)" directly before ".als" is replaced. "(v3a)" and a mark in mid-name
    // count as part of the name, and so does ".ALS", which gets a second ending.
    const std::vector<std::pair<std::string, std::string>> cases = {{"Song.als", "Song (v4).als"},
                                                                    {"Song (v3).als", "Song (v4).als"},
                                                                    {"Song (v).als", "Song (v4).als"},
                                                                    {"Song (v3a).als", "Song (v3a) (v4).als"},
                                                                    {"Mix (v2) final.als", "Mix (v2) final (v4).als"},
                                                                    {"Song.ALS", "Song.ALS (v4).als"}};
    for (const auto& [name, versioned] : cases) EXPECT_EQ(flows::versioned_name(name, 4), versioned);

    const TempFolder folder;
    EXPECT_EQ(flows::free_set_name(folder.path(), "Song.als"), "Song.als");
    put_file(folder / "Song.als", "");
    // With the plain name and (2) both taken, the search goes on to (3); the first duplicate is
    // numbered 2, not 1.
    put_file(folder / "Song (2).als", "");
    EXPECT_EQ(flows::free_set_name(folder.path(), "Song.als"), "Song (3).als");
}

TEST(SetNames, OfLongNamesKeepTheirNumbersAndFitTheFileSystem) {
    // This character takes four bytes in UTF-8, so a name can be short in characters and still too
    // long in bytes. Cutting inside one would leave invalid text.
    const auto keys = [](std::size_t count) {
        std::string whole;
        while (count-- > 0) whole += "\U0001F3B9";
        return whole;
    };
    const auto longest = keys(61) + ".als";
    // 60 keys are 240 bytes and " (v4).als" adds 9, making 249; a 61st would make 253. Going on to
    // v5 swaps the number and cuts nothing further.
    EXPECT_EQ(flows::versioned_name(longest, 4), keys(60) + " (v4).als");
    EXPECT_EQ(flows::versioned_name(flows::versioned_name(longest, 4), 5), keys(60) + " (v5).als");

    const TempFolder folder;
    put_file(folder / longest, "");
    EXPECT_EQ(flows::free_set_name(folder.path(), longest), keys(60) + " (2).als");

    const collab::State state{.set_name = keys(80) + ".als"};
    // Both halves are shortened alike: twice 116 bytes plus 16 for the fixed text is 248, while 30
    // keys each would make 256.
    EXPECT_EQ(flows::preview_name(state, keys(80)), keys(29) + " (review - " + keys(29) + ").als");
}

}  // namespace
}  // namespace vendarilo::test
