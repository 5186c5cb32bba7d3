#include "tests/shell/shell_computer.hpp"

namespace vendarilo {
namespace {

using namespace test;

TEST(CollabWiring, SetupStartsTheBackgroundWorkAndExitEndsTheEngine) {
    ShellComputer computer;
    computer.start();
    EXPECT_TRUE(computer.shell.collab.live.port());
    computer.clock.await_sleeper(600s);
    computer.clock.await_sleeper(30s);

    auto& engine = computer.shell.collab.engine;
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
        EXPECT_EQ(call("../x"), "That id is not valid.") << command;
        EXPECT_EQ(call("x"), "Open this project on this computer first.") << command;
    }
}

}  // namespace
}  // namespace vendarilo
