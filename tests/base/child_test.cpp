/*
 * Starts real shell programs to check what a child process receives, how its output is read and
 * how it ends. Each test fills in a Command, with its streams, environment and process group,
 * before the child is spawned from it. Output is then read through a pipe or gathered by
 * run_program.
 */
#include "base/child.hpp"

#include <csignal>

#include <fcntl.h>

#include "base/files.hpp"
#include "base/line_reader.hpp"
#include "base/run_program.hpp"
#include "base/threads.hpp"
#include "tests/support/expect.hpp"
#include "tests/support/temp_folder.hpp"

namespace vendarilo::test {
namespace {

// An argument added after the text becomes $0 inside the script.
Command script(const std::string& text) { return {.program = "/bin/sh", .arguments = {"-c", text}}; }

TEST(Child, GetsItsArgumentsAndEnvironmentAndNothingElse) {
    const auto opened = must(File::open("/dev/null"));
    // F_DUPFD copies the descriptor to 9 or above without the close-on-exec flag, so it would pass
    // into the child unless it is closed on the way.
    const File inheritable(::fcntl(opened.descriptor(), F_DUPFD, 9));
    auto command = script(fmt::format(R"(echo "$0|$ONLY|$HOME"; [ -e /dev/fd/{} ] || echo closed >&2; exit 3)",
                                      inheritable.descriptor()));
    command.arguments.emplace_back("a b; $(x)");
    command.environment = {{"ONLY", "this"}};

    const auto ran = must(run_program(command));
    EXPECT_EQ(ran.output, "a b; $(x)|this|\n");
    EXPECT_EQ(ran.errors, "closed\n");
    EXPECT_EQ(ran.status.code, 3);
}

TEST(Child, ReadsAFileThatHasNoNameAsItsInput) {
    const TempFolder folder;
    auto command = script("cat /dev/stdin");
    command.input_file = std::make_shared<const File>(must(File::unnamed(folder.path(), "secret\n")));

    EXPECT_THAT(must(folder_items(folder.path())), testing::IsEmpty());
    EXPECT_EQ(must(run_program(command)).output, "secret\n");
}

TEST(Child, ThatCannotStartIsAnError) {
    EXPECT_TRUE(Child::spawn({.program = "/no/such/program"}).error().missing());
    // The length of 10 keeps the zero byte: 4 + 1 + 5. Cut at that byte, the script would be
    // "true" and would run, so starting it must fail.
    EXPECT_FALSE(Child::spawn(script(std::string("true\0false", 10))));
}

TEST(Child, CanBeEndedWithItsOwnChildrenWhileAnotherThreadWaits) {
    // "started" is printed after the sleep has been launched, so once it is read both processes
    // exist. The sleep holds the output pipe too.
    auto command = script("sleep 1000 & echo started; wait");
    command.output = Stream::Pipe;
    command.own_process_group = true;
    const auto child = must(Child::spawn(command));
    LineReader lines(child->output(), 100);
    ASSERT_EQ(must(lines.next()), "started");

    Threads threads;
    threads.spawn("waiting", [&] { EXPECT_EQ(child->wait().signal, SIGKILL); });
    child->end();

    // The output ends only when the last holder of the pipe is gone, so this shows that the sleep
    // ended as well.
    EXPECT_EQ(must(lines.next()), std::nullopt);
    // Signal 0 only asks whether the process exists, and one that has ended but was not reaped
    // still does.
    EXPECT_EQ(::kill(child->pid(), 0), -1) << "it was not reaped";
}

TEST(Child, ThatFloodsIsKilled) {
    auto command = script("exec yes");
    command.output = Stream::Pipe;
    const auto child = must(Child::spawn(command));

    EXPECT_EQ(collect_output(*child, 100'000).error().code, EMSGSIZE);
    EXPECT_TRUE(child->try_wait());
}

TEST(Child, ThatHasGoneMakesAWriteAnErrorAndNotASignal) {
    auto command = script("exit");
    command.input = Stream::Pipe;
    const auto child = must(Child::spawn(command));
    // Once the child has gone, nobody reads the pipe; a write then raises SIGPIPE, which by
    // default would end the test process itself.
    child->wait();

    EXPECT_EQ(child->input().write_all("hello").error().code, EPIPE);
}

}  // namespace
}  // namespace vendarilo::test
