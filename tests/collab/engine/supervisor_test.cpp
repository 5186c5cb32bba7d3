/*
 * Puts a shell script in the engine's place and checks how `Client` starts, talks to, replaces and
 * stops it. The client starts the script with `serve`, greets it with a `version` request and then
 * sends commands as JSON lines; if serving fails, it runs the command as a process of its own. The
 * script logs its pid, its first argument and the requests it reads to files in the home, and the
 * tests compare those with the answers. Time limits are reached by moving `network_clock`, not by
 * waiting.
 */
#include <csignal>

#include "base/files.hpp"
#include "collab/engine/client.hpp"
#include "tests/support/computer.hpp"

namespace vendarilo::collab::engine {
namespace {

using test::json;
using test::must;
using testing::ElementsAre;
using testing::StartsWith;

constexpr std::string_view too_long =
    "Vendarilo stopped this because it took too long. Nothing was changed. Try again.";
constexpr std::string_view closing = "Vendarilo is closing, so the set engine has stopped.";

/// What a scripted engine does at each point, as shell commands.
struct Script {
    // The greeting is the first line a process reads, so its answer carries id 1.
    std::string greeting = R"(echo '{"id":1}')";
    // The blanks and the carriage return are there on purpose, as the client must cope with both.
    std::string command = R"(printf '{"id":%s,"by":"server"} \r\n' $id)";
    // An answer counts even when the process ends with a code other than zero.
    std::string one_shot = R"(echo ' {"by":"one shot"} '; exit 3)";
};

// The marker file tells the test that the script has reached this point.
constexpr auto hang = R"(touch "$HOME/hanging"; sleep 1000)";

class EngineProcess : public testing::Test {
protected:
    // The engine is looked for in folders around this path.
    EngineProcess() { computer.app.launch.executable = computer.home / "App/MacOS/vendarilo"; }

    // Writes over a script at the same place but leaves those at other places. The three texts
    // fill the braces in order: the single run, the answer to the first line, and the answer to
    // later lines.
    void install(const Script& script, const Path& place = "App/Resources/engine") {
        test::put_script(computer.home / place / "vendarilo-engine",
                         fmt::format(R"(
echo $$ >> "$HOME/pids"
echo "$1" >> "$HOME/starts"
if [ "$1" != serve ]; then {}; exit; fi
id=0
while read -r line; do
    id=$((id + 1))
    printf '%s\n' "$line" >> "$HOME/requests"
    if [ $id = 1 ]; then {}; else {}; fi
done)",
                                     script.one_shot, script.greeting, script.command));
    }

    std::vector<std::string> lines(const Path& file) const {
        const auto text = read_file(computer.home / file).value_or("");
        const auto pieces = split(text, '\n');
        // The text ends in a newline, so the piece after it is empty and is left off.
        return {pieces.begin(), pieces.end() - 1};
    }

    /// Counts those that nobody has reaped too.
    std::size_t processes() const {
        // Signal 0 delivers nothing and merely asks whether the pid still exists.
        return static_cast<std::size_t>(std::ranges::count_if(
            lines("pids"), [](const auto& pid) { return ::kill(must(parse_integer<pid_t>(pid)), 0) == 0; }));
    }

    // Gives the answer's `by` or else the error's sentence, so that a test can compare either with
    // one string.
    std::string answered_by() {
        const auto answer = client.run_raw({"ask"});
        return answer ? must(text_of(member(*answer, "by"))) : answer.error();
    }

    std::future<std::string> hanging_call() {
        auto call = computer.in_background([this] { return answered_by(); });
        // Taking the marker away proves that the script hangs, and lets a later hang be noticed by
        // the marker's return.
        EXPECT_TRUE(test::eventually([&] { return remove_item(computer.home / "hanging").has_value(); }));
        return call;
    }

    test::Computer computer;
    Client& client = computer.own<Client>(computer.app);
};

TEST_F(EngineProcess, OneProcessServesEveryCall) {
    install({});
    EXPECT_EQ(must(client.run_raw({"diff", "Né \"1\".als"})), json(R"({"by":"server"})"));
    EXPECT_EQ(answered_by(), "server");

    EXPECT_THAT(lines("starts"), ElementsAre("serve"));
    // The greeting used up id 1, so the test's own commands have ids 2 and 3.
    EXPECT_THAT(lines("requests"),
                ElementsAre(R"({"args":["version"],"id":1})", R"({"args":["diff","Né \"1\".als"],"id":2})",
                            R"({"args":["ask"],"id":3})"));
}

TEST_F(EngineProcess, IsLookedUpAgainForEveryCall) {
    // Scripts from earlier rounds stay where they are, so the list runs from the place that counts
    // least to the one that counts most.
    for (const auto* const place : {"App", "App/MacOS", "App/engine", "App/Resources/engine", "App/MacOS/engine"}) {
        install({.command = fmt::format(R"(echo '{{"id":2,"by":"{}"}}')", place)}, place);
        EXPECT_EQ(answered_by(), place);
        // The process from the place before has been ended, not just left idle.
        EXPECT_EQ(processes(), 1);
    }
}

TEST_F(EngineProcess, AFailedCommandIsTriedOnAFreshProcessThenOnItsOwn) {
    // In turn: no answer, no JSON, another request's id, an id that is text, a list, bytes that
    // are not UTF-8, and output that never ends a line.
    for (const auto* const fault : {"exit", "echo rubbish", R"(echo '{"id":3}')", R"(echo '{"id":"2"}')", "echo '[2]'",
                                    R"(printf '{"id":2,"by":"\377"}\n')", "cat /dev/zero"}) {
        SCOPED_TRACE(fault);
        install({.command = fault});
        EXPECT_EQ(answered_by(), "one shot");
        EXPECT_THAT(lines("starts"), ElementsAre("serve", "serve", "ask"));
        EXPECT_EQ(processes(), 0);
        // Starts are counted afresh for the next fault. The pids stay, so a process left over from
        // an earlier one would still show.
        must(remove_item(computer.home / "starts"));
    }
}

TEST_F(EngineProcess, OneThatLeftAfterItsAnswerIsReplaced) {
    // The answer is good, so the exit must be noticed by the next call, which starts a new process
    // without falling back to a single run.
    install({.command = R"(echo '{"id":2,"by":"server"}'; exit)"});
    EXPECT_EQ(answered_by(), "server");
    EXPECT_EQ(answered_by(), "server");
    EXPECT_THAT(lines("starts"), ElementsAre("serve", "serve"));
}

TEST_F(EngineProcess, OneThatWillNotServeIsNotAskedToAgain) {
    install({.greeting = "echo 'unknown command'"});
    EXPECT_EQ(answered_by(), "one shot");
    EXPECT_EQ(answered_by(), "one shot");
    // A bad greeting, unlike a failed command, rules out serving for later calls too: `serve`
    // appears once for two calls.
    EXPECT_THAT(lines("starts"), ElementsAre("serve", "ask", "ask"));
    EXPECT_EQ(processes(), 0);
}

TEST_F(EngineProcess, SaysWhyThereIsNoAnswer) {
    EXPECT_EQ(answered_by(), "The set engine did not start (No such file or directory).");

    // The greeting fails so that the call reaches the single run, which writes 3000 letters to its
    // error output and no answer.
    install({.greeting = "exit", .one_shot = "yes é | head -n 3000 | tr -d '\\n' >&2"});
    const auto sentence = answered_by();
    EXPECT_THAT(sentence, StartsWith("The set engine answered something that is not JSON ("));
    // The quoted output is cut by characters, not bytes; an é takes two bytes in UTF-8.
    EXPECT_EQ(std::ranges::count(code_points(sentence), U'é'), 2000);

    computer.app.launch.executable = Path("/");
    EXPECT_EQ(answered_by(), "The app folder was not found.");
}

TEST_F(EngineProcess, ACommandIsStoppedAfterTenMinutesAndNotTriedAgain) {
    install({.command = hang});
    auto call = hanging_call();
    computer.network_clock.elapse(600s);
    EXPECT_EQ(call.get(), too_long);
    EXPECT_EQ(processes(), 0);

    // The stopped command is not repeated, but the next call gets a new process.
    install({});
    EXPECT_EQ(answered_by(), "server");
    EXPECT_THAT(lines("starts"), ElementsAre("serve", "serve"));
}

TEST_F(EngineProcess, TheGreetingAndASingleRunHaveTheSameLimit) {
    // Each stage has its own ten minutes: the greeting runs out first, then the single run that
    // follows it.
    install({.greeting = hang, .one_shot = hang});
    auto call = hanging_call();
    computer.network_clock.elapse(600s);
    // The first marker was removed by `hanging_call`, so this one comes from the single run. The
    // clock must not move before that run has begun.
    ASSERT_TRUE(test::eventually([&] { return path_exists(computer.home / "hanging"); }));
    computer.network_clock.elapse(600s);
    EXPECT_EQ(call.get(), too_long);
    EXPECT_EQ(processes(), 0);
}

TEST_F(EngineProcess, ShutdownEndsARunningCallAndStartsNothingMore) {
    install({.command = hang});
    auto call = hanging_call();
    client.shutdown();
    EXPECT_EQ(call.get(), closing);
    // A call made after the shutdown is turned away without a start, as the list of starts below
    // shows.
    EXPECT_EQ(answered_by(), closing);
    EXPECT_THAT(lines("starts"), ElementsAre("serve"));
    EXPECT_EQ(processes(), 0);

    // With this variable present the command runs directly as a single run, which the shutdown
    // does not prevent.
    computer.app.launch.environment["VENDARILO_ENGINE_ONE_SHOT"] = "";
    EXPECT_EQ(answered_by(), "one shot");
}

TEST_F(EngineProcess, ShutdownEndsASingleRunToo) {
    // The greeting ends at once, so it is the single run that hangs.
    install({.greeting = "exit", .one_shot = hang});
    auto call = hanging_call();
    client.shutdown();
    EXPECT_EQ(call.get(), closing);
    EXPECT_EQ(processes(), 0);
}

}  // namespace
}  // namespace vendarilo::collab::engine
