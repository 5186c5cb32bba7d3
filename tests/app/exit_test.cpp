/*
 * Checks how the application ends when its child programs never answer: in which order they go,
 * what a new start meanwhile does, and that no child stays behind. Scripts take the place of the
 * child programs and turn into sleeps that keep the scripts' names, so the tests can tell by
 * process name what still runs. Each test first waits until the children it needs are running, and
 * only then asks the application to quit.
 */
#include "account/settings.hpp"
#include "base/files.hpp"
#include "base/json_file.hpp"
#include "tests/app/harness/real_computer.hpp"

namespace vendarilo::test {
namespace {

/// A script's last line, after which it keeps its name and never ends.
const std::string hang = R"(exec bash -c 'exec -a "$0" sleep 600' "$0")";

/// The application with a drive program and an engine that never answer, so that its exit takes the drive's whole
/// period of grace.
class Exit : public testing::Test {
protected:
    Exit() {
        must(copy_regular_file(ann.executable, programs / "vendarilo"));
        ann.executable = programs / "vendarilo";
        // Asked to obscure, the script becomes base64, which encodes its input and ends. Any other
        // call hangs, which leaves a drive program that runs but never answers.
        put_script(programs / "rclone", R"([ "$1" != obscure ] || exec base64; )" + hang);
        put_script(programs / "vendarilo-engine", hang);

        ann.sign_in();
        must(write_json(ann.settings_file(), Settings{.email = "ann@example.com"}));
        ann.start();
        ann.page.await_path("/app");

        const auto set = ann.home() / "Song.als";
        put_file(set, "a set");
        // The void drops the promise, so the evaluation returns at once instead of waiting for an
        // engine that never answers.
        must(ann.page.evaluate(fmt::format(
            R"(void __VENDARILO__.invoke("collab_create", {{ setPath: {}, name: "Song" }}))", json_text(set))));
        const auto both_run = [&] {
            return path_exists(data_folder / "rclone.pid") && runs("rclone") && runs("vendarilo-engine");
        };
        if (!eventually(both_run)) abandon("they did not start");
    }

    bool runs(const std::string& program) const { return !ann.session.processes_of(program).empty(); }

    // ann comes after the folder and the service and is therefore destroyed before them, while
    // both still exist.
    TempFolder programs;
    standin::Service service;
    RealComputer ann{service};
    Path data_folder = ann.settings_file().parent_path();
};

TEST_F(Exit, StopsTheDriveAndThenTheEngineAndThenItself) {
    ann.ask_to_quit();

    // Looked at from the last to the first, so that none can end in between and make the order seem wrong.
    EXPECT_TRUE(eventually([&] {
        const auto application = runs("vendarilo");
        const auto engine = runs("vendarilo-engine");
        const auto drive = runs("rclone");
        // A running engine requires a running application, and a running drive a running engine.
        // With the application up, engine and drive both gone is fine, but a drive without an
        // engine fails.
        EXPECT_TRUE((application || !engine) && (engine || !drive)) << application << engine << drive;
        // After a failure HasFailure ends the polling, so a wrong order is not reported again at
        // each look.
        return !application || HasFailure();
    }));
    EXPECT_EQ(ann.await_exit().code, 0);
}

TEST_F(Exit, LetsAStartThatComesMeanwhileTakeOver) {
    // The lock file holds the path of the running instance's socket. Once that socket is gone, a
    // new start can no longer reach the instance that is quitting.
    const Path socket = content_of(data_folder / "instance.lock");
    ann.ask_to_quit();
    ASSERT_TRUE(eventually([&] { return !path_exists(socket); }));

    // Forgets the first instance's requests, so that a GET /app seen below comes after this point.
    service.clear_requests();
    ann.start();

    EXPECT_TRUE(eventually([&] { return !service.requests("GET /app").empty(); }));
    EXPECT_EQ(ann.session.processes_of("vendarilo").size(), 1U);
    ann.crash();
}

TEST(ExitAmidWork, LeavesNoChildBehindThatAThreadStillWaitsFor) {
    const TempFolder programs;
    standin::Service service;
    RealComputer ann(service);
    const auto runs = [&](const std::string& program) { return !ann.session.processes_of(program).empty(); };
    must(copy_regular_file(ann.executable, programs / "vendarilo"));
    ann.executable = programs / "vendarilo";
    ann.config["tools_folder"] = programs.path().string();
    // Unlike the fixture's script, this one hangs on obscure too, so no call to it is ever
    // answered.
    put_script(programs / "rclone", hang);
    put_script(programs / "pgrep", hang);
    ann.sign_in();
    must(write_json(ann.settings_file(), Settings{.email = "ann@example.com"}));
    ann.start();
    ann.page.await_path("/app");
    ASSERT_TRUE(eventually([&] { return runs("rclone") && runs("pgrep"); }));

    EXPECT_EQ(ann.quit().code, 0);

    // Left alone, either would sleep for ten minutes.
    EXPECT_TRUE(eventually([&] { return !runs("rclone") && !runs("pgrep"); }));
}

}  // namespace
}  // namespace vendarilo::test
