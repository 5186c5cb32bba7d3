/*
 * Feeds a saved set's marks, an fp and its track ids, to which_set_saved together with the marks
 * of a written and an earlier set, and checks which of the two it is attributed to. An equal fp
 * settles the question. Failing that, an id that one set has and the other lacks decides, and then
 * the id list as a whole. Where neither gives one clear answer, the result is Unknown.
 */
#include "collab/drafts/held_set.hpp"

#include <gtest/gtest.h>

namespace vendarilo::collab::drafts {
namespace {

/// Marks whose tracks carry these ids, and no returns or scenes.
SetMarks with_tracks(std::optional<std::string> fp, const std::vector<std::string>& tracks) {
    return {.fp = std::move(fp), .uids = {{"tracks", tracks}, {"returns", Json::array()}, {"scenes", Json::array()}}};
}

struct Case {
    const char* what;
    SetMarks saved;
    HeldSet held;
};

TEST(WhichSetSaved, GoesByContentThenByTheIdsThatOnlyOneSetHas) {
    // The written set lacks the keys of the earlier one, and has a new pad.
    const auto written = with_tracks("w", {"bass", "pad"});
    const auto earlier = with_tracks("e", {"bass", "keys"});
    const std::vector<Case> cases{
        {"the written set unchanged", with_tracks("w", {"bass", "pad"}), HeldSet::Written},
        {"the earlier set unchanged", with_tracks("e", {"bass", "keys"}), HeldSet::Earlier},
        {"an edit of the written set", with_tracks("w2", {"bass", "pad", "new"}), HeldSet::Written},
        {"an edit of the earlier set", with_tracks("e2", {"bass", "keys", "new"}), HeldSet::Earlier},
        {"the ids of both", with_tracks("x", {"bass", "pad", "keys"}), HeldSet::Unknown},
        {"the ids of neither", with_tracks("x", {"bass"}), HeldSet::Unknown},
        {"no ids", {.fp = "x"}, HeldSet::Unknown},
    };
    // For example, fp "w2" with bass, pad and new matches neither fp, but it has pad, which the
    // earlier set lacks, and not keys, so it counts as Written. With both pad and keys the
    // evidence cancels out.
    for (const auto& [what, saved, held] : cases) EXPECT_EQ(which_set_saved(written, earlier, saved), held) << what;
}

TEST(WhichSetSaved, TellsSetsWithTheSameIdsOnlyByTheirContent) {
    const auto written = with_tracks("w", {"bass"});
    const auto earlier = with_tracks("e", {"bass"});
    EXPECT_EQ(which_set_saved(written, earlier, with_tracks("e", {"bass"})), HeldSet::Earlier);
    EXPECT_EQ(which_set_saved(written, earlier, with_tracks("x", {"bass"})), HeldSet::Unknown);
}

TEST(WhichSetSaved, TellsSetsThatDifferOnlyByWhatOneLacksByTheirWholeIds) {
    const auto written = with_tracks("w", {"bass"});
    const auto earlier = with_tracks("e", {"bass", "keys"});
    // The written set has no id of its own here, so the missing keys can speak for it just because
    // the saved list equals its whole list.
    EXPECT_EQ(which_set_saved(written, earlier, with_tracks("w2", {"bass"})), HeldSet::Written);
    EXPECT_EQ(which_set_saved(written, earlier, with_tracks("e2", {"bass", "keys"})), HeldSet::Earlier);
}

}  // namespace
}  // namespace vendarilo::collab::drafts
