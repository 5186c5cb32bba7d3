#include "tests/collab/flows/merging_fixture.hpp"
#include "tests/collab/sweep/failing_disk.hpp"

// Fails each request, engine call and file write of a flow in turn, and then looks whether any work was lost.
namespace vendarilo::test {
namespace {

using collab::flows::ShareMode;
using standin::Fault;

enum class Flow { GetChanges, Undo, UndoBeforeUpload, Share };

/// Those that last stand for an outage or a crash: no cleaning up after them succeeds either.
enum class Trouble { LostAnswer, Offline, EngineError, OneFailedWrite, FullDisk };

struct Case {
    const char* name;
    Flow flow;
    Trouble trouble;
    bool in_place = false;

    friend std::ostream& operator<<(std::ostream& out, const Case& one) { return out << one.name; }
};

/// Ann has shared new keys with a sample, and Bob has recorded a voice. Bob lacks the plug-in on the bass, so each of
/// his shares has to carry Ann's patch.
class Trial final : public Merging {
public:
    explicit Trial(const Case& chosen) : case_(chosen) {
        anns_set_.track("Bass").plugins = {{"Synth", "Ann's patch"}};
        must(bob.engine.set_missing_plugins({"Synth"}));
        seed_project(anns_set_);
        bob.receive_copy();
        if (case_.in_place) merge_in_place(bob);

        anns_set_.track("Keys").samples = {"Samples/keys.wav"};
        ann_shares_keys("first");
        record(bob, "Voice", "Samples/voice.wav");
        lead_up_to_flow();
        earlier_set_ = content_of(bob.set_path());
    }

    /// What the trouble struck; empty when the flow has no step with that number.
    std::string run_flow_with_trouble(int nth) {
        switch (case_.trouble) {
            case Trouble::LostAnswer: return with_request_fault(Fault::lost_answer(), nth, 1);
            case Trouble::Offline: return with_request_fault(Fault::dropped(), nth, standin::always);
            case Trouble::EngineError: return with_engine_error(nth);
            case Trouble::OneFailedWrite: return with_failing_disk(nth, 1);
            case Trouble::FullDisk: return with_failing_disk(nth, standin::always);
        }
        return "";
    }

    void expect_nothing_lost() {
        EXPECT_THAT(sets_within_bobs_reach(), testing::Contains(earlier_set_));
        bob_catches_up_and_shares();
        expect_head_to_hold("Bass: C G, Drums: four, Voice: take, Keys: first");

        // A wrong ancestry, or an old set still open in Live, shows only in the next round.
        anns_set_ = set_of(head());
        ann_shares_keys("second");
        bob.save("Drums", "six");
        bob_catches_up_and_shares();
        expect_head_to_hold("Bass: C G, Drums: six, Voice: take, Keys: second");
    }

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
        if (case_.flow == Flow::GetChanges) return;
        must(bob.upload_drafts());
        if (case_.flow != Flow::Undo) service.inject(Fault::status(503), {"POST */blobs/check"});
        must(get_changes(bob));
    }

    void run_flow() {
        if (case_.flow == Flow::GetChanges) {
            std::ignore = get_changes(bob);
        } else {
            std::ignore = case_.flow == Flow::Share ? share(bob, ShareMode::Ask) : undo(bob);
        }
    }

    std::string with_request_fault(const Fault& fault, int nth, int times) {
        service.clear_requests();
        service.inject(fault, {.nth = nth, .times = times});
        run_flow();
        service.clear_faults();
        const auto requests = service.requests();
        return std::ssize(requests) < nth ? "" : requests[nth - 1].path;
    }

    std::string with_engine_error(int nth) {
        must(bob.engine.fail_call(nth));
        run_flow();
        const auto calls = bob.engine.calls();
        must(bob.engine.watch());
        return std::ssize(calls) < nth ? "" : calls[nth - 1];
    }

    std::string with_failing_disk(int nth, int times) {
        const FailingDisk disk(bob.folder(), nth, times);
        run_flow();
        return FailingDisk::struck();
    }

    void bob_catches_up_and_shares() {
        EXPECT_FALSE(must(get_changes(bob)).contains("conflicts"));
        const auto shared = must(share(bob, ShareMode::Ask));
        EXPECT_TRUE(shared.contains("versionId") || shared.contains("nothingToShare")) << json_text(shared);
    }

    void expect_head_to_hold(std::string_view outline) const {
        auto set = set_of(head());
        EXPECT_EQ(set.outline(), outline);
        EXPECT_EQ(set.track("Bass").plugins.at(0).data, "Ann's patch");
        EXPECT_EQ(files_of_head(), all_samples());
    }

    /// Those in the project folder, and the kept copies that the page lists.
    std::vector<std::string> sets_within_bobs_reach() {
        const auto folder = bob.folder();
        std::vector<std::string> sets;
        for (const auto& file : must(files::list(folder))) {
            if (file.extension() == ".als") sets.push_back(content_of(file));
        }
        for (const auto& copy : collab::kept::all(folder, "")) {
            sets.push_back(content_of(collab::kept::copy_path(folder, copy.id)));
        }
        return sets;
    }

    Case case_;
    standin::ToySet anns_set_ = song();
    std::string earlier_set_;
};

class Sweep : public testing::TestWithParam<Case> {};

TEST_P(Sweep, LosesNoWork) {
    for (int nth = 1; !HasFailure(); ++nth) {
        Trial trial(GetParam());
        const auto struck = trial.run_flow_with_trouble(nth);
        SCOPED_TRACE(fmt::format("trouble at step {}: {}", nth, struck));
        EXPECT_NO_THROW(trial.expect_nothing_lost());
        if (struck.empty()) {
            EXPECT_GT(nth, 2) << "the trouble hardly struck";
            break;
        }
    }
}

constexpr std::array cases{
    Case{"GetChangesLostAnswer", Flow::GetChanges, Trouble::LostAnswer},
    Case{"GetChangesOffline", Flow::GetChanges, Trouble::Offline},
    Case{"GetChangesEngineError", Flow::GetChanges, Trouble::EngineError},
    Case{"GetChangesOneFailedWrite", Flow::GetChanges, Trouble::OneFailedWrite},
    Case{"GetChangesFullDisk", Flow::GetChanges, Trouble::FullDisk},
    Case{"GetChangesInPlaceEngineError", Flow::GetChanges, Trouble::EngineError, true},
    Case{"GetChangesInPlaceOneFailedWrite", Flow::GetChanges, Trouble::OneFailedWrite, true},
    Case{"GetChangesInPlaceFullDisk", Flow::GetChanges, Trouble::FullDisk, true},
    // Undoing asks neither the service nor the engine, and cleans nothing up.
    Case{"Undo", Flow::Undo, Trouble::FullDisk},
    Case{"UndoInPlace", Flow::Undo, Trouble::FullDisk, true},
    Case{"UndoBeforeUpload", Flow::UndoBeforeUpload, Trouble::OneFailedWrite},
    Case{"UndoBeforeUploadInPlace", Flow::UndoBeforeUpload, Trouble::OneFailedWrite, true},
    Case{"ShareLostAnswer", Flow::Share, Trouble::LostAnswer},
    Case{"ShareOffline", Flow::Share, Trouble::Offline},
    Case{"ShareEngineError", Flow::Share, Trouble::EngineError},
    Case{"ShareOneFailedWrite", Flow::Share, Trouble::OneFailedWrite},
    Case{"ShareFullDisk", Flow::Share, Trouble::FullDisk},
};

INSTANTIATE_TEST_SUITE_P(Each, Sweep, testing::ValuesIn(cases), testing::PrintToStringParamName());

}  // namespace
}  // namespace vendarilo::test
