/*
 * Checks the pointer code piece by piece, without a running overlay. pointer() turns the own mouse
 * into the JSON that is sent, and read_pointer() turns a peer's JSON back into a place, a pane or
 * a window position, dropping only the parts it cannot use. PeerPointers keeps what peers sent,
 * with their last presses, people() tells whose pointers may be shown, and Looker limits how often
 * Live is asked what lies under the mouse. Time is passed in or comes from a manual clock, so the
 * limits are tested to the millisecond.
 */
#include "overlay/pointer.hpp"

#include "tests/overlay/support/seat.hpp"

namespace vendarilo::test {
namespace {

using namespace overlay;
using enum ControlType;
using testing::ElementsAre;

TEST(PointerObject, ItIsWrittenFromFineToCoarse) {
    // All four panes contain the mouse at 200, 150. The two smallest are passed over, one for its
    // empty name and one for a name of 49 characters, and Arrangement is the smaller of the
    // others. So px is (200 - 100) / 300, cut to 0.333, and py is (150 - 100) / 200 = 0.25.
    const std::vector<overlay::Pane> panes{{"Large", {0, 0, 900, 900}},
                                           {"Arrangement", {100, 100, 300, 200}},
                                           {"", {150, 140, 100, 20}},
                                           {std::string(49, 'x'), {150, 140, 100, 20}}};
    Mouse mouse({200, 150}, {0, 0, 1000, 600}, panes);
    // Without a mouse position a held button means nothing, so down is written as false.
    EXPECT_EQ(json_text(pointer(std::nullopt, true)), R"({"at":null,"down":false,"x":0,"y":0})");
    EXPECT_EQ(json_text(pointer(mouse, false)),
              R"({"at":null,"down":false,"pane":"Arrangement","px":0.333,"py":0.25,"wx":0.2,"wy":0.25,"x":0,"y":0})");

    // The lane fraction takes the place of the pane's own px, 0.4 for 0.333. The bar is added to
    // the path as a last step of type 0.
    mouse.place = Place{.lane_fraction = 0.4, .bar = 3.0, .path = {{TreeItem, "Bass", 1}}, .y = 1};
    EXPECT_EQ(json_text(pointer(mouse, true)), R"({"at":[[50024,"Bass",1],[0,"3",0]],"down":true,"pane":"Arrangement",)"
                                               R"("px":0.4,"py":0.25,"wx":0.2,"wy":0.25,"x":0.0,"y":1.0})");

    // A path has room for 14 steps, the bar's included. With 13 elements the bar still fits; with
    // 14 the bar is left out and the elements are kept.
    for (const std::size_t steps : {13, 14}) {
        mouse.place->path.resize(steps);
        const auto read = must(must(read_pointer(pointer(mouse, false))).place);
        EXPECT_EQ(read.path, mouse.place->path);
        EXPECT_EQ(read.bar.has_value(), steps == 13);
    }
}

TEST(PointerObject, AMalformedPathLosesOnlyThePlace) {
    // One step over the limit. Among the others, a bar alone names no element, 4294967296 is one
    // more than 32 unsigned bits hold, and 2147483648 one more than 32 signed bits hold.
    const Json too_long(15, json(R"([50026, "a", 0])"));
    for (const auto& at : {too_long, json("[]"), json("{}"), json(R"("a")"), json(R"([[0, "5", 0]])"), json("[7]"),
                           json(R"([[50026, "a"]])"), json(R"([[50026, "a", 0, 0]])"), json(R"([[50026, 1, 0]])"),
                           json(R"([[50026, "a", -1]])"), json(R"([[50026, "a", 4294967296]])"),
                           json(R"([[2147483648, "a", 0]])"), json(R"([[50026.5, "a", 0]])")}) {
        // The window position keeps the pointer readable when its path is not. It is forced into
        // the range 0 to 1, so -0.2 becomes 0 and 1e308 becomes 1.
        const auto theirs = must(read_pointer({{"at", at}, {"x", 0}, {"y", 0}, {"wx", -0.2}, {"wy", 1e308}}));
        EXPECT_FALSE(theirs.place) << json_text(at);
        EXPECT_EQ(theirs.window, (Fractions{0, 1}));
    }
}

TEST(PointerObject, WritesItsBarInFullAndReadsItBack) {
    for (const auto& [bar, text] :
         std::vector<std::pair<double, std::string>>{{5.5, "5.5"},
                                                     {3.0, "3"},
                                                     {-2, "-2"},
                                                     {1e16, "10000000000000000"},
                                                     {-1.25e17, "-125000000000000000"},
                                                     {1e-5, "0.00001"},
                                                     {-1.5e-7, "-0.00000015"},
                                                     {5e-324, "0." + std::string(323, '0') + "5"},
                                                     {1.7976931348623157e308, {}}}) {
        Mouse mouse({0, 0}, {0, 0, 10, 10}, {});
        mouse.place = Place{.bar = bar, .path = {{TreeItem, "Bass", 1}}};
        const auto written = pointer(mouse, false);
        // The bar is the last step of the path, and its text is the second item of that step.
        const auto& name = text_of(element(member(written, "at").back(), 1)).value_or("");
        if (!text.empty()) EXPECT_EQ(name, text);
        EXPECT_EQ(name.find_first_of("eE+"), std::string::npos) << name;
        EXPECT_EQ(must(must(read_pointer(written)).place).bar, bar) << name;
    }
}

TEST(PointerObject, ABarThatIsNoFiniteNumberIsDropped) {
    for (const auto& [text, bar] : std::vector<std::pair<std::string, std::optional<double>>>{{"5.5", 5.5},
                                                                                              {"-2", -2},
                                                                                              {"five", {}},
                                                                                              {"5,5", {}},
                                                                                              {" 5", {}},
                                                                                              {"", {}},
                                                                                              {"inf", {}},
                                                                                              {"nan", {}},
                                                                                              {"1e999", {}}}) {
        // The step with the bar is taken off the path even if its text is no number, so one
        // element is left in each case.
        const Json at{{50033, "", 0}, {0, text, 0}};
        const auto place = must(must(read_pointer({{"at", at}, {"x", 0}, {"y", 0}})).place);
        EXPECT_EQ(place.bar, bar) << text;
        EXPECT_EQ(place.path.size(), 1);
    }
}

TEST(PointerObject, AStepTakesWholeNumbersWrittenAsFloatsAndNoOtherFraction) {
    for (const auto& [at, read] :
         std::vector<std::pair<std::string, bool>>{{R"([[50033.0, "Kick", 2.0]])", true},
                                                   {R"([[-1.0, "Kick", 0]])", true},
                                                   {R"([[50033, "Kick", 2.5]])", false},
                                                   {R"([[50033, "Kick", -1.0]])", false},
                                                   {R"([[50033, "Kick", 4294967296.0]])", false},
                                                   {R"([[2147483648.0, "Kick", 0]])", false},
                                                   {R"([[50033, "Kick", 1e300]])", false}}) {
        const auto pointer = read_pointer({{"at", json(at)}, {"x", 0}, {"y", 0}});
        // These pointers have no window position to fall back on, so the whole result can be empty
        // and must be tested before its place.
        EXPECT_EQ(pointer && pointer->place, read) << at;
    }
    const auto place =
        must(must(read_pointer({{"at", json(R"([[50033.0, "Kick", 2.0]])")}, {"x", 0}, {"y", 0}})).place);
    EXPECT_EQ(place.path.at(0).index, 2U);
}

TEST(PointerObject, OneThatSaysNowhereReadsAsNothing) {
    // Each of these lacks a full way to place the pointer: a position needs both of its numbers, a
    // pane needs a name, and an element needs x and y.
    for (const auto* const ptr : {R"({"at": null, "down": false, "x": 0, "y": 0})", "null", "[1]", R"({"wx": 0.5})",
                                  R"({"wx": "0.5", "wy": 0.5})", R"({"pane": "", "px": 0, "py": 0})",
                                  R"({"at": [[50026, "a", 0]], "x": 0.5, "y": null})"}) {
        EXPECT_FALSE(read_pointer(json(ptr))) << ptr;
    }
}

TEST(People, TheyAreTheOthersByFirstNameAndColour) {
    // The own entry, a peer that is no text and a row that is no object are left out. Names are
    // cut at wide and non-breaking spaces too. A blank or missing name becomes Someone, and a
    // negative or broken colour becomes 0, while 4.0 passes as 4.
    const auto rows = json(R"([{"peer": "me", "name": "Ann"}, {"peer": 7}, "row",
        {"peer": "a", "name": "\u00a0 Zoë\u2003Smith ", "color": 3}, {"peer": "b", "name": "  ", "color": -1},
        {"peer": "c", "name": 5, "color": 2.5}, {"peer": "d", "name": "Dee", "color": 4.0}])");

    EXPECT_THAT(people({elements(rows), rows[0]}), ElementsAre(Person{"a", "Zoë", 3}, Person{"b", "Someone", 0},
                                                               Person{"c", "Someone", 0}, Person{"d", "Dee", 4}));
}

class Peers : public testing::Test {
protected:
    PeerPointers pointers;
    Instant now;
    const std::vector<Person> bob{{"p1"}};

    void note(const std::string& element, bool down) {
        // Each report comes a second after the last, and now is the time of the latest one.
        now += 1s;
        const auto at = element.empty() ? Json() : Json::array({{50000, element, 0}});
        // The window position makes the report a valid pointer even when no element is given.
        pointers.note("p1", {{"at", at}, {"x", 0.5}, {"y", 0.5}, {"wx", 0}, {"wy", 0}, {"down", down}}, now);
    }

    std::string pressed() const { return must(pointers.last_press("p1")).path.back().name; }
};

TEST_F(Peers, ThePressIsTheFirstElementUnderAHeldButton) {
    note("Play", false);
    // Held over nothing, the button gives no press yet. The same hold then reaches Tempo, which
    // becomes the press, and moving on to Stop does not change it.
    note("", true);
    EXPECT_FALSE(pointers.last_press("p1"));

    note("Tempo", true);
    note("Stop", true);
    // Letting go keeps the last press but ends the hold, so the next Stop counts as a new one.
    note("Stop", false);
    EXPECT_EQ(pressed(), "Tempo");

    note("Stop", true);
    EXPECT_EQ(pressed(), "Stop");
}

TEST_F(Peers, APointerGoesAfterASilentMinuteOrWithItsPerson) {
    note("Play", false);
    EXPECT_EQ(pointers.others(bob, now + 59s).size(), 1);
    // others() also forgets what it leaves out, so the pointer has to be reported again before the
    // next check.
    EXPECT_EQ(pointers.others(bob, now + 60s).size(), 0);

    note("Play", false);
    EXPECT_EQ(pointers.others({}, now).size(), 0);
    // Bob is back in the list at the same instant, yet his pointer was already dropped by the call
    // without him.
    EXPECT_EQ(pointers.others(bob, now).size(), 0);
}

TEST_F(Peers, OnlyTheLatestFewAreKeptEvenWhileNoFrameTrimsThem) {
    std::vector<Person> everyone;
    for (int number = 0; number < 1000; ++number) {
        everyone.push_back({fmt::format("p{}", number)});
        // Each report gets its own time, so that it is clear which are the latest: of 1000 the
        // last 64 stay, which begin with p936. others() is not called before the end, so note()
        // has to keep the number down by itself.
        now += 1ms;
        pointers.note(everyone.back().peer, {{"x", 0}, {"y", 0}, {"wx", 0}, {"wy", 0}}, now);
    }
    const auto pointing = pointers.others(everyone, now);
    ASSERT_EQ(pointing.size(), 64);
    EXPECT_EQ(pointing.front().person.peer, "p936");
}

TEST(Looker, ItAsksLiveOnlyAsOftenAsTheMouseAndTheCostAllow) {
    struct Frame {
        Duration after;
        std::int32_t x;
        bool down;
        std::string_view look;
        Duration cost = 0s;
    };

    ManualClock clock;
    Looker looker(clock);
    int number = 0;
    // A resting mouse is looked up again after 2000 ms, and pressing without moving asks nothing.
    // A moved one gets cached answers until 1 + 50 + 68 + 1 = 120 ms after the last fresh look,
    // but a press at a new spot gets a fresh one at once. After a look that cost 50 ms the next
    // waits 1 + 998 + 1 = 1000 ms from its end, and after one of 1 s it waits 2999 + 1 = 3000 ms.
    for (const auto& frame : std::vector<Frame>{{0s, 1, false, "fresh"},
                                                {1999ms, 1, false, "none"},
                                                {1ms, 1, false, "fresh"},
                                                {1ms, 1, true, "none"},
                                                {50ms, 2, false, "cached"},
                                                {68ms, 3, false, "cached"},
                                                {1ms, 4, false, "fresh"},
                                                {1ms, 5, true, "fresh", 50ms},
                                                {1ms, 6, true, "cached"},
                                                {998ms, 6, true, "none"},
                                                {1ms, 6, true, "fresh", 1s},
                                                {2999ms, 7, false, "cached"},
                                                {1ms, 7, false, "fresh"}}) {
        clock.advance(frame.after);
        // Stays "none" unless the looker calls the function below, which tells a remembered place
        // from a new look.
        std::string_view look = "none";
        const auto place = looker.place({frame.x, 0}, frame.down, [&](Reading reading) {
            look = reading == Reading::Fresh ? "fresh" : "cached";
            // Moving the clock inside the look is what makes it seem slow to the looker.
            clock.advance(frame.cost);
            return Place{.x = static_cast<double>(frame.x)};
        });
        EXPECT_EQ(look, frame.look) << "frame " << number;
        EXPECT_EQ(must(place).x, frame.x) << "frame " << number;
        ++number;
    }
}

}  // namespace
}  // namespace vendarilo::test
