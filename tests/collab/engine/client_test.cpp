/*
 * Checks how calls on the engine client become command lines and how the engine's output becomes
 * results or readable errors. A shell script takes the engine's place: it writes down its
 * arguments and the list files it finds, then prints an answer that the test laid out before. A
 * test therefore sets the answer, makes the call, and reads back what the script saw or what the
 * client made of the answer.
 */
#include "collab/engine/client.hpp"

#include "tests/support/computer.hpp"

namespace vendarilo::collab::engine {
namespace {

using test::failure_of;
using test::json;
using test::must;
using testing::AllOf;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::StartsWith;

/// An engine that notes its arguments and the list files it sees, and answers what the test has laid out.
class EngineClient : public testing::Test {
protected:
    EngineClient() {
        computer.app.launch.executable = computer.home / "vendarilo";
        computer.app.launch.environment["VENDARILO_ENGINE_ONE_SHOT"] = "1";
        test::put_script(computer.home / "vendarilo-engine", R"(cd "$HOME"
printf %s "$*" > arguments
cat lists/* > seen
cat answer)");
        answers("{}");
    }

    void answers(std::string_view text) const { test::put_file(computer.home / "answer", text); }

    // Taking the finished result as an argument makes sure that the call ran before the file is
    // read. The result itself is ignored, since "{}" is not a valid answer to every command.
    template <class Answer>
    std::string arguments_of(const Result<Answer>& /*call*/) const {
        return test::content_of(computer.home / "arguments");
    }

    test::Computer computer;
    Client& client = computer.own<Client>(computer.app);
    const Sides sides{"b", "m", "t"};
    const Path lists = computer.home / "lists";
};

TEST_F(EngineClient, SpellsEachCommand) {
    // The byte 0xff is not valid UTF-8, so it arrives as the replacement character and does not
    // break the call.
    EXPECT_EQ(arguments_of(client.fingerprint("a\xff")), "fingerprint a\uFFFD");
    EXPECT_EQ(arguments_of(client.machine_check("f")), "machine-check --manifest f");
    EXPECT_EQ(arguments_of(client.diff("a", "b")), "diff a b");
    // Track 0 is a real track and must be spelt out, not taken for a missing value.
    EXPECT_EQ(arguments_of(client.frozen("s", 0)), "frozen --set s --track 0");
    EXPECT_EQ(arguments_of(client.pack("s", "p", "o")), "pack --set s --project-dir p --out-set o");
    EXPECT_EQ(arguments_of(client.pack("s", "p", "o", "f")),
              "pack --set s --project-dir p --out-set o --base-manifest f");
    EXPECT_EQ(arguments_of(client.merge(sides, "o", "Ann", "c")),
              "merge --base b --mine m --theirs t --out o --their-name Ann --choices c");
    // Empty lists add no option. Below, one stale entry adds --stale and its file, and the empty
    // absent list still adds nothing.
    EXPECT_EQ(arguments_of(client.carry(sides, "o", lists, {}, {})), "carry --base b --mine m --theirs t --out o");
    EXPECT_THAT(arguments_of(client.losses(sides, lists, {}, {Json(1)})),
                MatchesRegex("losses --base b --mine m --theirs t --stale .*/lists/stale-[0-9a-f]{32}.json"));
}

TEST_F(EngineClient, ListFilesLastOnlyAsLongAsTheCall) {
    // The files must go after an error answer as well as after a good one.
    for (const auto* const answer : {"{}", R"({"status":"error"})"}) {
        answers(answer);
        EXPECT_THAT(arguments_of(client.carry(sides, "o", lists, {{"Synth", "AU", "gone"}}, {Json(7)})),
                    MatchesRegex(".* --out o --absent .*/absent-[0-9a-f]+.json --stale .*"));
        // The two lists stand back to back because the shell sorts the names, absent before stale.
        EXPECT_EQ(
            test::content_of(computer.home / "seen"),
            "[\n  {\n    \"name\": \"Synth\",\n    \"format\": \"AU\",\n    \"reason\": \"gone\"\n  }\n][\n  7\n]");
        EXPECT_THAT(test::files_below(lists), IsEmpty());
    }
}

TEST_F(EngineClient, TurnsBadAnswersIntoSentences) {
    const auto merge_answering = [&](std::string_view answer) {
        answers(answer);
        return failure_of(client.merge(sides, "o", "Ann"));
    };
    const auto shape = [](const char* fault) {
        return AllOf(StartsWith("The set engine's answer has an unexpected shape ("), HasSubstr(fault));
    };
    EXPECT_EQ(merge_answering(R"({"status":"error","message":"no"})"), "The set engine could not do this: no");
    // A message that is not text still gives a full sentence, not a complaint about the shape.
    EXPECT_EQ(merge_answering(R"({"status":"error","message":4})"),
              "The set engine could not do this: unknown problem");
    EXPECT_THAT(merge_answering("{}"), shape("`status`"));
    EXPECT_THAT(merge_answering("[]"), shape("expected an object"));
    EXPECT_THAT(merge_answering(R"({"status":"fine"})"), shape("`fine`, expected one of `merged`"));
    EXPECT_THAT(merge_answering(R"({"status":"needs_choice"})"), shape("`conflicts`"));
    // A merged answer may leave out the conflicts, while needs_choice must list them.
    EXPECT_EQ(merge_answering(R"({"status":"merged"})"), "(succeeded)");

    // A key given twice is refused at any depth, also below a record that reads itself.
    EXPECT_THAT(merge_answering(R"({"status":"needs_choice","conflicts":[],"conflicts":[]})"),
                shape("duplicate field `conflicts`"));
    answers(R"({"lost":[],"lost":[]})");
    EXPECT_THAT(failure_of(client.losses(sides, lists, {}, {})), shape("duplicate field `lost`"));
    answers(R"({"manifest":{"schema":1,"live":{},"live":{},"set":{"path":"S.als","sha256":"aa","size":1}}})");
    EXPECT_THAT(failure_of(client.pack("s", "p", "o")), shape("duplicate field `live`"));
}

TEST_F(EngineClient, ADiffIsItsWholeAnswerWithoutOk) {
    answers(R"({"ok":true,"summary":"added Keys","more":1})");
    const auto diff = must(client.diff("a", "b"));
    EXPECT_EQ(diff.summary, "added Keys");
    // The "ok" key is taken out, and a key that the client does not know, such as "more", is kept.
    EXPECT_EQ(diff.answer, json(R"({"summary":"added Keys","more":1})"));

    // An answer that is not an object has no summary, which gives an empty text and no failure.
    answers("[3]");
    EXPECT_EQ(must(client.diff("a", "b")).summary, "");
}

}  // namespace
}  // namespace vendarilo::collab::engine
