/*
 * Checks that fetching a version's set for comparison leaves just the latest one in the merge
 * folder, and how a failed check is worded.
 */
#include "collab/flows/merge_folder.hpp"

#include "tests/collab/flows/merging_fixture.hpp"

namespace vendarilo::collab::flows {
namespace {

using test::must;
using testing::ElementsAre;

using Comparing = test::Merging;

TEST_F(Comparing, KeepsOnlyTheSetThatWasLastAskedFor) {
    start_project();
    const auto first = head();
    const auto second = seed_version(ann, {{{"Keys", "ann"}}});
    const auto fetch = [&](const std::string& id) { return version_set(bob.api(), project, bob.folder(), id); };

    must(fetch(first.id));
    EXPECT_EQ(outline_of(must(fetch(second.id))), "Keys: ann");
    EXPECT_EQ(test::failure_of(fetch("../base")), "That id is not valid.");
    // Three successful fetches but two storage requests: this one reuses the file on disk, which
    // also shows that the refused id before it did not remove that file.
    must(fetch(second.id));
    EXPECT_EQ(service.requests("GET /storage/*").size(), 2);
    EXPECT_THAT(merge_files(bob), ElementsAre(fmt::format("compare-{}.als", second.id)));
}

TEST(MergeFailure, ListsWhatTheSafetyCheckFound) {
    const std::string sentence = "The combined set did not pass the safety check, so nothing was changed.";
    EXPECT_EQ(merge_failed({engine::Merge::FailedCheck{}}), sentence);
    // Findings follow the sentence in order, each after one space; without findings nothing is
    // appended.
    EXPECT_EQ(merge_failed({engine::Merge::FailedCheck{{"Clip lost", "Track missing"}}}),
              sentence + " Clip lost Track missing");
}

}  // namespace
}  // namespace vendarilo::collab::flows
