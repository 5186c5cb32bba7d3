#include "base/json.hpp"
#include "collab/flows/create.hpp"
#include "collab/store/registry.hpp"
#include "tests/collab/crash/sudden_end.hpp"
#include "tests/collab/sweep/trial.hpp"

// Ends the application abruptly at each moment of a flow in turn, starts it again on the same disk, and then looks
// whether any work was lost.
namespace vendarilo::test {
namespace {

struct Case {
    const char* name;
    Flow flow;
    Ending ending;
    bool in_place = false;

    friend std::ostream& operator<<(std::ostream& out, const Case& one) { return out << one.name; }
};

class CrashTrial final : public Trial {
public:
    explicit CrashTrial(const Case& chosen) : Trial(chosen.flow, chosen.in_place), ending_(chosen.ending) {}

    /// What the flow was doing when it ended; empty when it ran to its end.
    std::string end_flow_at(int nth) {
        return end_suddenly(service, bob.home.path(), nth, ending_, [this] { run_flow(); });
    }

    /// A power cut ends Live too, and the musician opens the project's set in it again.
    void start_again() {
        bob.restart();
        if (ending_ == Ending::PowerCut) must(bob.live.load(bob.set_path()));
    }

    /// Each record of the copy, and the list of projects, is whole JSON.
    void expect_every_record_to_read() {
        const auto registry = collab::registry(bob.app);
        EXPECT_TRUE(parse_json(content_of(registry))) << path_text(registry);
        const auto meta = collab::meta_dir(bob.folder());
        for (const auto& name : files_below(meta)) {
            if (name.ends_with(".json") || name.ends_with(".note")) {
                EXPECT_TRUE(parse_json(content_of(meta / name))) << name;
            }
        }
    }

private:
    Ending ending_;
};

class Crash : public testing::TestWithParam<Case> {};

TEST_P(Crash, LosesNoWork) {
    for (int nth = 1; !HasFailure(); ++nth) {
        CrashTrial trial(GetParam());
        const auto struck = trial.end_flow_at(nth);
        SCOPED_TRACE(fmt::format("ended at moment {}: {}", nth, struck));
        ASSERT_NO_THROW(trial.start_again());
        EXPECT_NO_THROW(trial.expect_every_record_to_read());
        EXPECT_NO_THROW(trial.expect_nothing_lost());
        if (struck.empty()) {
            EXPECT_GT(nth, 2) << "the flow hardly began";
            break;
        }
    }
}

/// Ann turns a set on her desktop into a project.
class CreateTrial final : public Studio {
public:
    CreateTrial() {
        must(song().write(original_));
        put_file(ann.home / "Desktop/Samples/kick.wav", "the kick");
    }

    std::string end_create_at(int nth, Ending ending) {
        return end_suddenly(service, ann.home.path(), nth, ending, [this] { std::ignore = create(); });
    }

    void start_again() { ann.restart(); }

    /// The chosen set stays as it was, and trying again makes a project that holds it. Unless the first try's project
    /// id never reached the disk, that is the first try's project.
    void expect_a_retry_to_make_the_project(bool id_was_lost) {
        EXPECT_EQ(content_of(original_), song().text());
        project = must(text_of(member(must(create()), "projectId")));
        EXPECT_EQ(set_of(head()).outline(), song().outline());
        EXPECT_EQ(ann.live.set_path(), ann.set_path());
        EXPECT_EQ(content_of(collab::base_set_file(ann.folder())), service.project(project).set_of(head()));
        if (!id_was_lost) {
            EXPECT_EQ(service.project_ids(), std::vector{project});
            EXPECT_EQ(ann.folder().filename(), "Tune");
        }
    }

private:
    void TestBody() override {}

    Result<Json> create() {
        return ann.run([&] { return collab::flows::create(ann.collab, original_, "Tune", false); });
    }

    Path original_ = ann.home / "Desktop/Idea.als";
};

class CrashWhileCreating : public testing::TestWithParam<Ending> {};

TEST_P(CrashWhileCreating, LosesNoWork) {
    for (int nth = 1; !HasFailure(); ++nth) {
        CreateTrial trial;
        const auto struck = trial.end_create_at(nth, GetParam());
        SCOPED_TRACE(fmt::format("ended at moment {}: {}", nth, struck));
        ASSERT_NO_THROW(trial.start_again());
        // Between the service's answer and the note of the project's id on disk, the id can only be lost. A creation
        // that ran to its end is followed by a second one of the same name, which is meant to make another project.
        const bool id_was_lost = struck.empty() || struck == "at POST /api/collab/projects" ||
                                 (struck.starts_with("before renaming") && struck.ends_with("half-made.json"));
        EXPECT_NO_THROW(trial.expect_a_retry_to_make_the_project(id_was_lost));
        if (struck.empty()) {
            EXPECT_GT(nth, 2) << "the flow hardly began";
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Each, CrashWhileCreating, testing::Values(Ending::Kill, Ending::PowerCut),
                         [](const auto& ending) { return ending.param == Ending::Kill ? "Killed" : "PowerCut"; });

constexpr std::array cases{
    Case{"GetChangesPowerCut", Flow::GetChanges, Ending::PowerCut},
    Case{"GetChangesInPlacePowerCut", Flow::GetChanges, Ending::PowerCut, true},
    Case{"UndoKilled", Flow::Undo, Ending::Kill},
    Case{"UndoPowerCut", Flow::Undo, Ending::PowerCut},
    Case{"UndoInPlacePowerCut", Flow::Undo, Ending::PowerCut, true},
    Case{"UndoBeforeUploadPowerCut", Flow::UndoBeforeUpload, Ending::PowerCut},
    Case{"ShareKilled", Flow::Share, Ending::Kill},
    Case{"SharePowerCut", Flow::Share, Ending::PowerCut},
    Case{"UploadKilled", Flow::Upload, Ending::Kill},
    Case{"UploadPowerCut", Flow::Upload, Ending::PowerCut},
};

INSTANTIATE_TEST_SUITE_P(Each, Crash, testing::ValuesIn(cases), testing::PrintToStringParamName());

}  // namespace
}  // namespace vendarilo::test
