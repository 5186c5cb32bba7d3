/*
 * Runs a whole shell on a test computer and checks how its collab parts are joined to start, exit
 * and the page's commands. Commands go in by name with JSON arguments, and the tests compare the
 * text that comes back. Where several checks could fail, the message shows which one runs first.
 */
#include "tests/shell/shell_computer.hpp"

namespace vendarilo {
namespace {

using namespace test;

TEST(CollabWiring, SetupStartsTheBackgroundWorkAndExitEndsTheEngine) {
    ShellComputer computer;
    computer.start();
    EXPECT_TRUE(computer.shell.collab.live.port());
    // The background work shows itself by its sleeps on the test's clock, one of 600 seconds and
    // one of 30.
    computer.clock.await_sleeper(600s);
    computer.clock.await_sleeper(30s);

    auto& engine = computer.shell.collab.engine;
    // The engine must answer before the exit steps, or its failure after them would prove nothing.
    must(engine.run_raw({"version"}));
    run_exit_steps(computer.shell);
    EXPECT_FALSE(engine.run_raw({"version"}));
}

TEST(CollabWiring, TheSoundCommandsCheckTheIdAndThenTheProject) {
    ShellComputer computer;
    for (const auto* const command : {"collab_sound_share", "collab_sound_use", "collab_sound_stop"}) {
        const auto call = [&](const char* id) {
            return failure_of(computer.invoke(command, {{"projectId", id}, {"track", "7"}, {"on", true}}));
        };
        // An id of the wrong form is refused before the project is looked up; "x" has a valid form
        // but no project here.
        EXPECT_EQ(call("../x"), "That id is not valid.") << command;
        EXPECT_EQ(call("x"), "Open this project on this computer first.") << command;
    }
}

TEST(CollabWiring, TheLiveWorkCommandsAnswerWithoutASession) {
    ShellComputer computer;
    // Either outcome becomes text: a value as JSON, a failure as its message.
    const auto answer = [&](const char* command, std::string_view arguments) {
        const auto outcome = computer.invoke(command, json(arguments));
        return outcome ? json_text(*outcome) : outcome.error();
    };
    for (const auto* const command :
         {"collab_live_join", "collab_live_leave", "collab_live_session", "collab_live_follow"}) {
        EXPECT_EQ(answer(command, R"({"projectId": "../x"})"), "That id is not valid.") << command;
    }
    EXPECT_EQ(answer("collab_live_join", R"({"projectId": "x", "switch": null})"),
              "Open this project on this computer first.");
    EXPECT_EQ(answer("collab_live_follow", R"({"projectId": "x"})"), "You are not in live work.");
    // Leaving without a session is no error, while following needs one.
    EXPECT_EQ(answer("collab_live_leave", R"({"projectId": "x"})"), "{}");
    EXPECT_EQ(answer("collab_live_session", R"({"projectId": "x"})"), "null");
    EXPECT_EQ(answer("collab_live_pointers", R"({"on": false})"), "{}");
    EXPECT_EQ(answer("collab_live_check", "{}"), "Open Live first.");
    must(computer.invoke("set_autosave", {{"on", true}}));
    EXPECT_EQ(member(must(computer.invoke("autosave_status")), "on"), true);
}

}  // namespace
}  // namespace vendarilo
