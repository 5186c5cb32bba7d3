#include "account/settings.hpp"
#include "base/files.hpp"
#include "collab/flows/get_changes.hpp"
#include "tests/collab/live_session/live_studio.hpp"
#include "tests/collab/sweep/before_renaming.hpp"
#include "tests/collab/sweep/failing_disk.hpp"

// Live saves the set whenever the user likes, also in the moment between the application's last look at the file and
// its write of a new set in that place.
namespace vendarilo::test {
namespace {

using testing::Contains;

/// The flows that write a new set in the place of the one that Live may have open.
enum class Writer { Switch, MergeInPlace, ListenOnlyRefresh };

class SetWrites : public LiveStudio, public testing::WithParamInterface<Writer> {};

TEST_P(SetWrites, NeverGoOverASaveThatLandsAfterTheLastLook) {
    const auto writer = GetParam();
    seed_version(bob, song_with_bass("Bob's"));
    ann.save("Keys", "Am");
    auto lives_save = ann.live.set();
    lives_save.track("Keys").notes = "Am F";
    const auto set = ann.set_path();
    // Just before a rename onto the set itself, as the only path that both begins and ends so.
    const BeforeRenaming saving(set, path_text(set), [&] { must(overwrite_file(set, lives_save.text())); });

    if (writer == Writer::Switch) {
        std::ignore = join(ann, switching);
    } else {
        if (writer == Writer::ListenOnlyRefresh) {
            auto listening = ann.state();
            listening.role = "listener";
            must(collab::save_state(ann.folder(), listening));
        }
        must(update_settings(ann.app, [](Settings& settings) { settings.collab_merged_set_in_place = true; }));
        std::ignore = ann.run([&] { return collab::flows::get_changes(ann.collab, project); });
    }
    EXPECT_THAT(sets_within_reach(ann), Contains(lives_save.text()));
}

INSTANTIATE_TEST_SUITE_P(Each, SetWrites,
                         testing::Values(Writer::Switch, Writer::MergeInPlace, Writer::ListenOnlyRefresh),
                         [](const auto& writer) {
                             switch (writer.param) {
                                 case Writer::Switch: return "Switch";
                                 case Writer::MergeInPlace: return "MergeInPlace";
                                 case Writer::ListenOnlyRefresh: return "ListenOnlyRefresh";
                             }
                             return "";
                         });

}  // namespace
}  // namespace vendarilo::test
