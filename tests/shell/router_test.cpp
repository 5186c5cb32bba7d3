/*
 * Drives a `Router` without any window: a test registers small commands, passes a name and
 * argument text to `handle`, and gets the answer through a future. Commands registered with
 * `async` or `shared` run on the fixture's threads. Tests about timing hold such commands at a
 * gate, a promise whose shared future the command waits for, look at the router while they are
 * stuck, and then open the gate. A gate that stays shut would leave its commands, and the joining
 * of the threads, waiting forever.
 */
#include "shell/router.hpp"

#include "base/crash.hpp"
#include "base/io_error.hpp"
#include "base/scope_exit.hpp"
#include "tests/support/expect.hpp"

namespace vendarilo::test {
namespace {

class Routing : public testing::Test {
protected:
    // Members are destroyed in reverse order, `router` before `threads`. Joining here, while both
    // still exist, keeps a running command from outliving the router.
    ~Routing() override { threads.join_all(); }

    std::future<Answer> begin(const std::string& name, const std::string& arguments = "{}",
                              const std::string& caller = "") {
        // The callback shares the promise because it may run after `begin` has returned. A promise
        // takes one value, so a second answer to the same call would throw.
        const auto answer = std::make_shared<std::promise<Answer>>();
        router.handle(name, arguments, [answer](const Answer& given) { answer->set_value(given); }, caller);
        return answer->get_future();
    }

    /// The answer's JSON text or its sentence.
    std::string call(const std::string& name, const std::string& arguments = "{}") {
        // Success and failure both come back as plain text here. A test that has to tell them
        // apart uses `begin` with `must` or `failure_of`.
        const auto answer = begin(name, arguments).get();
        return answer ? *answer : answer.error();
    }

    // The router is built with a reference to the threads, so they have to be declared before it.
    Threads threads;
    Router router{threads};
};

TEST_F(Routing, ReadsArgumentsInOrderAndThenChecksIds) {
    // Answers with the values as they were read, in order, so that the expected text shows what
    // became of each argument. A flag that was left out shows as null.
    router.async("echo", takes(id_argument("projectId"), json_argument("choices"), optional_flag_argument("sure")),
                 [](const auto&... values) { return Json::array({as_json(values)...}); });
    const auto missing = [](std::string_view key) {
        return fmt::format("invalid args `{0}` for command `echo`: command echo missing required key {0}", key);
    };
    // A missing key wins over a bad id: `../x` without `choices` is reported as missing `choices`,
    // because ids are checked after all arguments have been read. A null counts as present for
    // `choices`. The last two cases meet the length limit, which covers the whole text: the JSON
    // around the value takes 33 characters before it and 2 after it, so a value of `longest_text -
    // 35` makes exactly 1048576 bytes, and one more is refused.
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"({"projectId": "p-1", "choices": [1], "sure": true, "extra": 1})", R"(["p-1",[1],true])"},
        {R"({"projectId": "p-1", "choices": null})", R"(["p-1",null,null])"},
        {R"({"projectId": "p-1", "choices": 1, "sure": null})", R"(["p-1",1,null])"},
        {R"({"sure": 1})", missing("projectId")},
        {R"(["p-1"])", missing("projectId")},
        {R"({"projectId": "../x"})", missing("choices")},
        {R"({"projectId": "../x", "choices": 1})", "That id is not valid."},
        {R"({"projectId": "", "choices": 1})", "That id is not valid."},
        {R"({"projectId": "p-1", "choices": 1, "choices": 2})",
         "invalid args `choices` for command `echo`: duplicate field `choices`"},
        {R"({"projectId": "p-1", "choices": ")" + std::string(ArgumentReader::longest_text - 35, 'x') + R"("})",
         R"(["p-1",")" + std::string(ArgumentReader::longest_text - 35, 'x') + R"(",null])"},
        {R"({"projectId": "p-1", "choices": ")" + std::string(ArgumentReader::longest_text - 34, 'x') + R"("})",
         "invalid args `args` for command `echo`: longer than 1048576 bytes"},
    };
    for (const auto& [arguments, answer] : cases) EXPECT_EQ(call("echo", arguments), answer) << arguments;

    // Null does not pass as an id, nor the text "true" as a flag. The blame falls on the key, and
    // the rest of the sentence is left open.
    EXPECT_THAT(call("echo", R"({"projectId": null})"),
                testing::StartsWith("invalid args `projectId` for command `echo`: "));
    EXPECT_THAT(call("echo", R"({"projectId": "p", "choices": 1, "sure": "true"})"),
                testing::StartsWith("invalid args `sure` for command `echo`: "));
    // Text that cannot be read at all is blamed on `args` as a whole: a byte that is not UTF-8,
    // nesting so deep that a parser recursing for each bracket could run out of stack, and no
    // text.
    for (const auto& text : {std::string("{\"projectId\": \"\xff\"}"), std::string(100'000, '['), std::string()}) {
        EXPECT_THAT(call("echo", text), testing::StartsWith("invalid args `args` for command `echo`: "));
    }
    // Names are matched with their case.
    EXPECT_EQ(call("Echo"), "Command Echo not found");
}

TEST_F(Routing, TurnsEveryKindOfOutcomeIntoAnAnswer) {
    router.sync("nothing", [] {});
    router.sync("done", [] { return Result<>(); });
    router.sync("absent", [] { return std::optional<int>(); });
    router.sync("text", [] { return Result<std::string>("a"); });
    router.sync("refused", []() -> Result<int> { return fail("No."); });
    // Only the sentence of an `IoError` reaches the caller; its code, `EIO`, is left out of the
    // answer.
    router.sync("detailed", []() -> IoResult<> { return fail(IoError{EIO, "Broken."}); });

    for (const auto* const name : {"nothing", "done", "absent"}) EXPECT_EQ(call(name), "null");
    EXPECT_EQ(call("text"), R"("a")");
    EXPECT_EQ(failure_of(begin("refused").get()), "No.");
    EXPECT_EQ(failure_of(begin("detailed").get()), "Broken.");
}

TEST_F(Routing, ReportsAnExceptionAndAnswersAllTheSame) {
    // Atomic, because the handler also runs on the thread of the command `there`.
    std::atomic<int> reports = 0;
    const auto before = set_crash_handler([&](auto, auto) { ++reports; });
    // The handler refers to a local variable, so the earlier one has to be back before this test
    // returns, even when it leaves early.
    const ScopeExit restore([&] { set_crash_handler(before); });
    router.sync("here", [] { throw std::logic_error("a bug"); });
    router.async("there", [] { throw std::logic_error("a bug"); });

    EXPECT_EQ(call("here"), "Something went wrong. Try again.");
    EXPECT_EQ(call("there"), "Something went wrong. Try again.");
    // Read straight after the second answer, without joining the threads, so the report has to be
    // made before the answer is given.
    EXPECT_EQ(reports, 2);
}

TEST_F(Routing, LetsOthersPassASlowCommand) {
    std::promise<void> gate;
    router.async("slow", [opened = gate.get_future().share()] { opened.wait(); });
    router.async("quick", [] { return 1; });

    auto slow = begin("slow");
    // This blocks until the answer comes. If commands ran one after the other, it would never
    // return, because the gate opens further down.
    EXPECT_EQ(call("quick"), "1");

    gate.set_value();
    EXPECT_EQ(must(slow.get()), "null");
}

TEST_F(Routing, RunsOnlySoManyCallsAtOnceAndAnswersEveryOneThatWaited) {
    constexpr std::size_t calls = Router::most_running + 40;
    std::promise<void> gate;
    Guarded<std::pair<std::size_t, std::size_t>> running_and_most;
    router.async("slow", [&, opened = gate.get_future().share()] {
        {
            // The lock covers the counting alone. Held during the wait below, it would keep the
            // other calls from being counted. `first` is the number running now and `second` the
            // highest number so far.
            const auto counts = running_and_most.lock();
            counts->second = std::max(counts->second, ++counts->first);
        }
        opened.wait();
        --running_and_most.lock()->first;
        return 1;
    });

    std::vector<std::shared_ptr<std::atomic<int>>> answers;
    for (std::size_t number = 0; number < calls; ++number) {
        auto answered = answers.emplace_back(std::make_shared<std::atomic<int>>(0));
        // One right answer adds 1 and a wrong one 100, so a sum of 1 means exactly one answer, and
        // the right one. Two right answers would make 2, and a call that was forgotten would stay
        // at 0.
        router.handle("slow", "{}", [answered](const Answer& answer) { *answered += answer == "1" ? 1 : 100; });
    }
    EXPECT_TRUE(eventually([&] { return running_and_most.copy().first == Router::most_running; }));

    gate.set_value();
    // Joining also covers the 40 calls that had to wait. They find the gate already open, since a
    // shared future stays ready.
    threads.join_all();
    EXPECT_EQ(running_and_most.copy(), std::pair(std::size_t{0}, Router::most_running));
    for (const auto& answered : answers) EXPECT_EQ(*answered, 1);
}

TEST_F(Routing, GivesEachCallerItsTurnsAndDropsTheWaitingCallsOfThoseThatLeft) {
    std::promise<void> gate;
    std::atomic<int> ran = 0;
    router.async("slow", [&, opened = gate.get_future().share()] {
        ++ran;
        opened.wait();
    });
    router.async("quick", [] { return 1; });

    std::vector<std::future<Answer>> first_page;
    // Ten calls more than may run at once, so the calls from index `most_running` on are left
    // waiting.
    for (std::size_t number = 0; number < Router::most_running + 10; ++number) {
        first_page.push_back(begin("slow", "{}", "first page"));
    }
    EXPECT_TRUE(eventually([&] { return ran == static_cast<int>(Router::most_running); }));
    // This call has another caller, the empty name. It gets through although the first page has
    // used up its share, so the limit holds for each caller separately.
    EXPECT_EQ(call("quick"), "1");

    // The waiting calls of the first page have to be refused at once: their futures are read below
    // while the gate is still shut. Calls that already run are not cut off and still give their
    // real answer.
    router.keep_only("second page");
    EXPECT_EQ(must(begin("quick", "{}", "second page").get()), "1");
    for (std::size_t number = Router::most_running; number < first_page.size(); ++number) {
        EXPECT_EQ(failure_of(first_page[number].get()), "The page that asked has gone.");
    }
    gate.set_value();
    for (std::size_t number = 0; number < Router::most_running; ++number)
        EXPECT_EQ(must(first_page[number].get()), "null");
    // Unchanged after the gate has opened, so the ten refused calls never ran.
    EXPECT_EQ(ran, static_cast<int>(Router::most_running));
}

TEST_F(Routing, AnswersTheCallsOfASharedCommandThatCameWhileItRanWithItsAnswer) {
    std::promise<void> gate;
    std::atomic<int> ran = 0;
    router.shared("check", [&, opened = gate.get_future().share()] {
        opened.wait();
        return ++ran;
    });
    router.async("quick", [] { return 1; });

    std::vector<std::future<Answer>> checks;
    // Twice as many calls as may run at once, all made before the gate opens, so all of them join
    // the one run. They do not use up the limit either, or `quick` from the same caller would have
    // to wait.
    for (std::size_t number = 0; number < Router::most_running * 2; ++number) checks.push_back(begin("check"));
    EXPECT_EQ(call("quick"), "1");

    gate.set_value();
    for (auto& check : checks) EXPECT_EQ(must(check.get()), "1");
    // The first run was over before this call came, so it starts a new one and does not get the
    // old answer.
    EXPECT_EQ(call("check"), "2");
}

}  // namespace
}  // namespace vendarilo::test
