#include "standins/engine/engine_control.hpp"
#include "standins/engine/toy_set.hpp"
#include "standins/live/live.hpp"
#include "standins/service/service.hpp"
#include "tests/shell/shell_computer.hpp"

namespace vendarilo::test {
namespace {

// What the flows do is tested with the flows. Here each command has to reach its own, with its arguments in place.
class ProjectCommands : public testing::Test {
protected:
    ProjectCommands() {
        service.add_account("ann@example.com", "dev_ann");
        computer.sign_in();
    }

    // Leaves `project` and `set` ready for the other helpers. The first call has no `confirm` and
    // has to answer with a null id; the same arguments with `confirm` then create the project. The
    // set names a sample, `gone.wav`, that is not written here.
    void create_project() {
        must(standin::ToySet{.tracks = {{.name = "Bass", .samples = {"gone.wav"}}}}.write(computer.home / "Idea.als"));
        Json arguments{{"setPath", path_text(computer.home / "Idea.als")}, {"name", "Demo"}};
        ASSERT_EQ(must(computer.invoke("collab_create", arguments)).at("projectId"), nullptr);

        arguments["confirm"] = true;
        const auto created = must(computer.invoke("collab_create", arguments));
        project = must(text_of(created.at("projectId")));
        set = Path(must(text_of(created.at("folder")))) / "Demo.als";
    }

    void edit(std::string notes) const {
        auto edited = must(standin::ToySet::read(set));
        edited.track("Bass").notes = std::move(notes);
        must(edited.write(set));
    }

    // Takes the arguments by value, so adding the id leaves the caller's object as it was and one
    // review object can serve several calls.
    Result<Json> on_project(const std::string& command, Json arguments = Json::object()) {
        arguments["projectId"] = project;
        return computer.invoke(command, arguments);
    }

    standin::Version head() const { return must(service.project(project).head()); }

    // `computer` is built from the origin of `service`, so `service` has to be declared first. It
    // is then also destroyed after `computer`.
    standin::Service service;
    ShellComputer computer{service.origin()};
    std::string project;
    Path set;
};

TEST_F(ProjectCommands, LetNoBadIdNearARequestOrAFileName) {
    // Holds the keys that the commands below ask for, so that a refusal comes from the one spoiled
    // id and not from a missing argument.
    const Json good{{"projectId", "p"}, {"versionId", "v"}, {"reviewId", "r"},
                    {"mergeId", "m"},   {"id", "copy"},     {"choices", Json::object()}};
    const auto expect_refusal = [&](const std::string& command, const std::string& key) {
        auto arguments = good;
        arguments[key] = "../x";
        EXPECT_EQ(failure_of(computer.invoke(command, arguments)), "That id is not valid.") << command << " " << key;
    };
    for (const std::string name :
         {"local", "open", "open_my_set", "open_version", "kept_list", "kept_open", "share", "save_version",
          "get_changes", "resolve", "undo_merge", "send_for_review", "review_open", "review_accept", "review_close"}) {
        expect_refusal("collab_" + name, "projectId");
        if (name.starts_with("review_")) expect_refusal("collab_" + name, "reviewId");
    }
    expect_refusal("collab_open_version", "versionId");
    expect_refusal("collab_resolve", "mergeId");
    // Signing in and building the computer must send nothing either, since the list covers the
    // whole test.
    EXPECT_THAT(service.requests(), testing::IsEmpty());
}

TEST_F(ProjectCommands, ShareAndReviewWithTheirNotes) {
    create_project();
    // With the engine's `losses` command failing, the first `collab_save_version` below answers
    // null for `losing`. The call after it adds `sure`.
    must(standin::EngineControl(computer.home.path()).fail_command("losses"));
    edit("shared");
    must(on_project("collab_share", {{"note", "Plain"}}));
    EXPECT_EQ(head().note, "Plain");

    edit("saved");
    EXPECT_EQ(must(on_project("collab_save_version")), json(R"({"losing": null, "number": 2})"));
    must(on_project("collab_save_version", {{"note", "Sure"}, {"sure", true}}));
    EXPECT_EQ(head().note, "Sure");

    edit("reviewed");
    // The answer goes back as the arguments of the review commands, which ties its keys to the
    // ones that they read. The review is closed before it is accepted, to show that a closed one
    // opens again.
    auto review = must(on_project("collab_send_for_review", {{"note", "Listen"}}));
    EXPECT_EQ(service.project(project).reviews.at(0).note, "Listen");
    must(on_project("collab_review_open", review));
    EXPECT_EQ(must(on_project("collab_review_close", review)), Json::object());
    must(on_project("collab_review_open", review));
    review["note"] = "Good";
    must(on_project("collab_review_accept", review));
    EXPECT_EQ(head().note, "Good");
}

TEST_F(ProjectCommands, OpenMergeAndGoBack) {
    project = service.add_project("ann@example.com", "Demo");
    const auto add_version = [&](std::string notes) {
        const standin::ToySet version{.tracks = {{"Bass", std::move(notes)}}};
        return service.add_version(project, "ann@example.com", {.set = version.text()}).id;
    };
    const auto first = add_version("first");
    // Without `confirm` nothing is opened: the list of opened paths at the end has no entry for
    // this call.
    EXPECT_EQ(must(on_project("collab_open")).at("opened"), false);
    must(on_project("collab_open", {{"confirm", true}}));
    set = Path(must(text_of(must(on_project("collab_local")).at("folder")))) / "Song.als";

    edit("mine");
    // Both sides have now changed the notes of the same track since the first version, which gives
    // `collab_get_changes` a conflict to report.
    add_version("theirs");
    const auto merge = must(on_project("collab_get_changes"));
    const Json choices{{must(text_of(merge.at("conflicts").at(0).at("id"))), "theirs"}};
    must(on_project("collab_resolve", {{"mergeId", merge.at("mergeId")}, {"choices", choices}}));
    // A listed copy is passed on as it is: its own keys, with the project's id added, are the
    // arguments of `collab_kept_open`.
    must(on_project("collab_kept_open", must(on_project("collab_kept_list")).at("copies").at(0)));
    must(on_project("collab_undo_merge"));
    must(on_project("collab_open_version", {{"versionId", first}}));
    must(on_project("collab_open_my_set"));

    using testing::EndsWith;
    // The order of the paths shows which command opened what. The last four belong to
    // `collab_kept_open`, `collab_undo_merge`, `collab_open_version` and `collab_open_my_set`; the
    // set itself comes up again after the merge is undone and after the visit to version 1.
    EXPECT_THAT(
        computer.tool_calls("open"),
        testing::ElementsAre(EndsWith(set.native()), EndsWith("Song (v2).als"), testing::HasSubstr("Song (copy from "),
                             EndsWith(set.native()), EndsWith("Demo (v1)/Song.als"), EndsWith(set.native())));
}

TEST_F(ProjectCommands, AreSuggestedByTheTrayWhenTheOpenSetFallsBehind) {
    create_project();
    computer.start();
    standin::Live live({.home = computer.home.path(), .port = must(computer.shell.collab.live.port())});
    must(live.start());
    must(live.load(set));
    service.add_version(project, "ann@example.com", {.set = standin::ToySet{}.text()});

    EXPECT_TRUE(eventually([&] {
        computer.clock.advance(30s);
        computer.loop.run_pending();
        return computer.tray.lines().at(1) == "New version in Demo: Get changes in the panel.";
    }));
}

TEST_F(ProjectCommands, ReachTheFileChooserTheWindowAndTheLink) {
    EXPECT_EQ(must(computer.invoke("collab_choose_set")), nullptr);
    *computer.dialogs.choice.lock() = "/Music/Bäume.als";
    EXPECT_EQ(must(computer.invoke("collab_choose_set")), json(R"({"path": "/Music/Bäume.als"})"));
    *computer.dialogs.choice.lock() = "/Music/\xff.als";
    // The byte 0xFF occurs in no UTF-8 text, so this path cannot become part of a JSON answer, and
    // the page gets the general sentence.
    EXPECT_EQ(failure_of(computer.invoke("collab_choose_set")), "Something went wrong. Try again.");

    must(computer.invoke("set_panel_mode", {{"on", true}}));
    EXPECT_TRUE(computer.window_frame.always_on_top);
    EXPECT_EQ(must(computer.invoke("collab_live")).at("connected"), false);
}

}  // namespace
}  // namespace vendarilo::test
