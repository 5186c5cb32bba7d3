/*
 * Checks that answers from the script reach the request they belong to. Calls to the link block,
 * so they run in the background while the test reads each request from the socket, takes its id
 * and answers by hand. Deadlines pass only when the test moves the manual clock.
 */
#include "tests/collab/live_link/link_fixture.hpp"

namespace vendarilo::test {
namespace {

using collab::live_link::SoundError;
using testing::ElementsAre;

class Requests : public LinkTest {
protected:
    auto ask(const std::string& step) {
        // The caller's own id is there to be replaced: the script must see a fresh one of 32 hex
        // digits.
        return computer.in_background([this, step] { return link.ask_sound({{"do", step}, {"id", "theirs"}}, 7s); });
    }

    auto check() {
        return computer.in_background([this] { return as_page_json(link.run_check(7s)); });
    }

    /// The id of the next request, passing over pings.
    Json next_id() {
        auto request = json(script->read());
        while (member(request, "type") == "ping") request = json(script->read());
        return member(request, "id");
    }

    std::unique_ptr<RawScript> script = greeted_script();
};

TEST_F(Requests, EachSoundRequestGetsItsOwnAnswer) {
    auto first = ask("start");
    const auto request = json(script->read());
    const auto id = must(text_of(member(request, "id")));
    EXPECT_THAT(id, testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_EQ(request, (Json{{"do", "start"}, {"id", id}, {"type", "sound"}, {"v", 1}}));
    auto second = ask("look");
    // Reading this id before the third request is asked shows which id belongs to which call,
    // since background calls could otherwise send in either order.
    const auto second_id = next_id();
    auto third = ask("end");

    // The answers go out in the reverse order of the requests, so only the ids can match them.
    // This one has an "ok" that is not a boolean and a reason that is not text, which counts as
    // refused with the reason "failed".
    script->send("sound_result", {{"id", next_id()}, {"ok", "yes"}, {"reason", 7}});
    script->send("sound_result", {{"id", second_id}, {"ok", false}, {"reason", "busy"}});
    script->send("sound_result", {{"id", id}, {"ok", true}, {"name", "Bass"}});
    EXPECT_EQ(member(must(first.get()), "name"), "Bass");
    EXPECT_EQ(second.get().error(), (SoundError{SoundError::Refused, "busy"}));
    EXPECT_EQ(third.get().error(), (SoundError{SoundError::Refused, "failed"}));
}

TEST_F(Requests, ASoundRequestTellsSilenceFromALostScript) {
    auto unanswered = ask("look");
    // Reading the request proves that it was sent before the clock moves.
    next_id();
    clock.elapse(7s);
    EXPECT_EQ(unanswered.get().error().kind, SoundError::Silent);

    auto cut_off = ask("look");
    next_id();
    script->hang_up();
    EXPECT_EQ(cut_off.get().error().kind, SoundError::Gone);
    // With no script connected the answer is Gone at once, without any time passing.
    EXPECT_EQ(ask("look").get().error().kind, SoundError::Gone);
}

TEST_F(Requests, ACheckCollectsItsOwnItemsAlsoWhileAnotherBegins) {
    auto first = check();
    const auto id = next_id();
    // The unknown field "more" is dropped from the item, and an item without a detail, such as
    // "done" below, gets null.
    script->send("probe_result", {{"id", id}, {"name", "tracks"}, {"ok", false}, {"detail", 3}, {"more", 1}});
    catch_up(*script);
    auto second = check();
    // This item carries the second check's id, so it must not show up in the first. The second
    // check never receives "done" and therefore fails after 7 s, although one item had arrived.
    script->send("probe_result", {{"id", next_id()}, {"name", "scenes"}, {"ok", true}});
    script->send("probe_result", {{"id", id}, {"name", "done"}, {"ok", true}});
    EXPECT_THAT(must(first.get()), ElementsAre(json(R"({"name": "tracks", "ok": false, "detail": 3})"),
                                               json(R"({"name": "done", "ok": true, "detail": null})")));

    clock.elapse(7s);
    EXPECT_EQ(failure_of(second.get()), "Ableton did not answer. Restart Ableton and try again.");
}

}  // namespace
}  // namespace vendarilo::test
