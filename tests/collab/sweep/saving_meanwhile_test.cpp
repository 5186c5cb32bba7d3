#include "tests/collab/flows/merging_fixture.hpp"
#include "tests/collab/sweep/before_renaming.hpp"

// Live saves whenever the user likes, also while a flow holds the project's lock.
namespace vendarilo::test {
namespace {

constexpr std::string_view set_changed = "Your set changed while Vendarilo was getting changes. Get changes again.";

class SavingMeanwhile : public Merging {};

/// The merged set goes over the one in Live. A save of Live's just after the set was kept for undoing is in neither the
/// merge nor the kept copy, unless the merge stops.
TEST_F(SavingMeanwhile, JustAfterTheSetIsKeptStopsTheMerge) {
    start_project();
    merge_in_place(bob);
    publish(ann, "Keys", "ann");
    bob.save("Voice", "bob");

    auto saved = bob.live.set();
    saved.track("Voice").notes = "just now";
    {
        const BeforeRenaming live_saves(collab::before_merge_dir(bob.folder()), ".note",
                                        [&] { must(saved.write(bob.set_path())); });
        EXPECT_EQ(failure_of(get_changes(bob)), set_changed);
        EXPECT_TRUE(live_saves.happened());
    }
    EXPECT_EQ(bob.set().outline(), saved.outline());
}

}  // namespace
}  // namespace vendarilo::test
