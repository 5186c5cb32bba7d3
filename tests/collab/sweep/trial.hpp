#pragma once

#include "tests/collab/flows/merging_fixture.hpp"

namespace vendarilo::test {

/// Upload is the drafts worker's: it sends the drafts of Bob's saves.
enum class Flow { GetChanges, Undo, UndoBeforeUpload, Share, Upload };

/// Ann has shared new keys with a sample, and Bob has recorded a voice. Bob lacks the plug-in on the bass, so each of
/// his shares has to carry Ann's patch. Bob's flow is the one to be troubled.
class Trial : public Merging {
public:
    Trial(Flow flow, bool in_place) : flow_(flow) {
        anns_set_.track("Bass").plugins = {{"Synth", "Ann's patch"}};
        must(bob.engine.set_missing_plugins({"Synth"}));
        seed_project(anns_set_);
        bob.receive_copy();
        if (in_place) merge_in_place(bob);

        anns_set_.track("Keys").samples = {"Samples/keys.wav"};
        ann_shares_keys("first");
        record(bob, "Voice", "Samples/voice.wav");
        lead_up_to_flow();
        earlier_set_ = content_of(bob.set_path());
    }

    void run_flow() {
        switch (flow_) {
            case Flow::GetChanges: std::ignore = get_changes(bob); return;
            case Flow::Undo:
            case Flow::UndoBeforeUpload: std::ignore = undo(bob); return;
            case Flow::Share: std::ignore = share(bob, collab::flows::ShareMode::Ask); return;
            case Flow::Upload: std::ignore = bob.upload_drafts(); return;
        }
    }

    void expect_nothing_lost() {
        EXPECT_THAT(sets_within_reach(bob), testing::Contains(earlier_set_));
        bob_catches_up_and_shares();
        expect_head_to_hold("Bass: C G, Drums: four, Voice: take, Keys: first");

        // A wrong ancestry, or an old set still open in Live, shows only in the next round.
        anns_set_ = set_of(head());
        ann_shares_keys("second");
        bob.save("Drums", "six");
        bob_catches_up_and_shares();
        expect_head_to_hold("Bass: C G, Drums: six, Voice: take, Keys: second");
    }

protected:
    Flow flow_;

private:
    void TestBody() override {}

    static Files all_samples() {
        return {{"Samples/kick.wav", "the kick"}, {"Samples/keys.wav", "Keys"}, {"Samples/voice.wav", "Voice"}};
    }

    void ann_shares_keys(std::string notes) {
        anns_set_.track("Keys").notes = std::move(notes);
        Files used;
        for (const auto& track : anns_set_.tracks) {
            for (const auto& sample : track.samples) used[sample] = all_samples().at(sample);
        }
        seed_version(ann, anns_set_, used);
    }

    void lead_up_to_flow() {
        if (flow_ == Flow::GetChanges || flow_ == Flow::Upload) return;
        must(bob.upload_drafts());
        if (flow_ != Flow::Undo) service.inject(standin::Fault::status(503), {"POST */blobs/check"});
        must(get_changes(bob));
    }

    void bob_catches_up_and_shares() {
        EXPECT_FALSE(must(get_changes(bob)).contains("conflicts"));
        const auto shared = must(share(bob, collab::flows::ShareMode::Ask));
        EXPECT_TRUE(shared.contains("versionId") || shared.contains("nothingToShare")) << json_text(shared);
    }

    void expect_head_to_hold(std::string_view outline) const {
        auto set = set_of(head());
        EXPECT_EQ(set.outline(), outline);
        EXPECT_EQ(set.track("Bass").plugins.at(0).data, "Ann's patch");
        EXPECT_EQ(files_of_head(), all_samples());
    }

    standin::ToySet anns_set_ = song();
    std::string earlier_set_;
};

}  // namespace vendarilo::test
