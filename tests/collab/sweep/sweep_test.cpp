/*
 * Repeats a flow with its trouble moved one step further each time, until the trouble finds no
 * step left to strike. Each helper of `TroubledTrial` arms one kind of trouble, runs the flow,
 * disarms it and returns what was struck. An empty answer means that the flow had fewer steps, and
 * ends the loop, so no case has to state how many steps its flow has.
 */
#include "tests/collab/sweep/failing_disk.hpp"
#include "tests/collab/sweep/trial.hpp"

// Fails each request, engine call and file write of a flow in turn, and then looks whether any work was lost.
namespace vendarilo::test {
namespace {

using standin::Fault;

/// Those that last stand for an outage or a crash: no cleaning up after them succeeds either.
enum class Trouble { LostAnswer, Offline, EngineError, OneFailedWrite, FullDisk };

// A case's name becomes part of its test's name through the operator below, so names have to be
// unique and alphanumeric.
struct Case {
    const char* name;
    Flow flow;
    Trouble trouble;
    bool in_place = false;

    friend std::ostream& operator<<(std::ostream& out, const Case& one) { return out << one.name; }
};

// A test fixture that is built by hand inside the test, so that one parameterized test can set up
// many trials in a row.
class TroubledTrial final : public Trial {
public:
    explicit TroubledTrial(const Case& chosen) : Trial(chosen.flow, chosen.in_place), trouble_(chosen.trouble) {}

    /// What the trouble struck; empty when the flow has no step with that number.
    std::string run_flow_with_trouble(int nth) {
        switch (trouble_) {
            case Trouble::LostAnswer: return with_request_fault(Fault::lost_answer(), nth, 1);
            case Trouble::Offline: return with_request_fault(Fault::dropped(), nth, standin::always);
            case Trouble::EngineError: return with_engine_error(nth);
            case Trouble::OneFailedWrite: return with_failing_disk(nth, 1);
            case Trouble::FullDisk: return with_failing_disk(nth, standin::always);
        }
        return "";
    }

private:
    std::string with_request_fault(const Fault& fault, int nth, int times) {
        // Building the trial has already made requests. Without them, the entry at `nth` - 1 below
        // is the flow's own.
        service.clear_requests();
        service.inject(fault, {.nth = nth, .times = times});
        run_flow();
        // Lifted before the check, which needs the service to catch up and share.
        service.clear_faults();
        const auto requests = service.requests();
        // With `nth` 5 and only four requests made, nothing was struck and the answer is empty.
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
        // The struck path is copied into the result before `disk` is destroyed, which clears the
        // plan and lets the check write again.
        const FailingDisk disk(bob.folder(), nth, times);
        run_flow();
        return FailingDisk::struck();
    }

    Trouble trouble_;
};

class Sweep : public testing::TestWithParam<Case> {};

TEST_P(Sweep, LosesNoWork) {
    for (int nth = 1; !HasFailure(); ++nth) {
        // A new trial for each step, since the last one's service and folders bear the marks of
        // its trouble.
        TroubledTrial trial(GetParam());
        const auto struck = trial.run_flow_with_trouble(nth);
        SCOPED_TRACE(fmt::format("trouble at step {}: {}", nth, struck));
        // An exception counts as a failure of this step, so it is reported with the trace above
        // and stops the loop.
        EXPECT_NO_THROW(trial.expect_nothing_lost());
        if (struck.empty()) {
            // The round that strikes nothing must be the third or later, so at least two steps
            // were really troubled. Otherwise the sweep would pass while testing next to nothing.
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
