/*
 * Tests how the overlay reads Live's element tree and turns a pointer into a path of steps and
 * back. A test shows a small tree, which the walker reads level by level through Ax and keeps for
 * a while. `at` finds the place under a pointer, `land` looks up a path that came from elsewhere,
 * and the manual clock decides when a kept level expires.
 */
#include "overlay/ax.hpp"
#include "overlay/landing.hpp"
#include "overlay/panes.hpp"
#include "overlay/placing.hpp"
#include "tests/overlay/support/seat.hpp"

namespace vendarilo::test {
namespace {

using namespace overlay;
using enum ControlType;
using standin::Frame;
using standin::UiElement;
using testing::ElementsAre;

// The same rectangle in the two types that are needed: one for the data of the tree, one for the
// functions under test.
constexpr Frame whole{0, 0, 1000, 800};
constexpr Rect window{0, 0, 1000, 800};

UiElement group(std::string name, std::vector<UiElement> children = {}, Frame frame = whole) {
    return {"AXGroup", std::move(name), frame, std::move(children)};
}

UiElement button(std::string name, Frame frame = {100, 100, 20, 20}) { return {"AXButton", std::move(name), frame}; }

UiElement row(std::string name, Frame frame = {}, std::vector<UiElement> children = {}) {
    return {"AXRow", std::move(name), frame, std::move(children), "AXOutlineRow"};
}

// A label counts for the ruler only at full height, hence the default of 800, the height of the
// window.
UiElement bar_label(std::string name, double x, double height = 800) {
    return group(std::move(name), {}, {x, 0, 50, height});
}

class LiveTree : public testing::Test {
protected:
    ManualClock clock;
    ShownTree live;
    // Ax is built from the tree and the walker from Ax and the clock, so the order of these
    // members matters.
    Ax source{live.application(), 1};
    Walker walker{source, clock};

    // The walker has no window until this runs, and it must be reset for each new tree.
    void show(std::vector<UiElement> children) {
        live.window = {"AXWindow", "Song", whole, std::move(children)};
        walker.reset(source.main_window());
    }

    // The path must exist, as both the element and its children are dereferenced unchecked.
    Steps keys_below(const Steps& path) {
        Steps keys;
        const auto nodes = walker.children(path, *walker.element(path));
        for (const auto& node : *nodes) keys.push_back(node.key);
        return keys;
    }

    std::optional<Place> at(Point pointer) { return place_at(walker, pointer, window, Reading::Fresh); }
    std::optional<Land> land(const Steps& path) { return land_path(walker, path, window); }
};

// The rank counts earlier siblings with the same type and short name: the second group "Audio 1"
// gets 1, while the button of that name keeps 0. The unreadable element is left out and takes no
// rank.
TEST_F(LiveTree, ChildrenAreKeyedByTypeShortNameAndRank) {
    show({group("Audio 1"),
          button("Audio 1"),
          {std::string(unreadable_role), "Audio 1"},
          group("Audio 1"),
          {"AXRow", "Bass, Armed"},
          group("Bass, Armed"),
          {.role = "AXButton", .title = " ", .description = " Solo"},
          {.role = "AXButton", .value = "1"},
          {.role = "AXStaticText", .value = "120"},
          {"axgroup", "Odd"},
          button(std::string(100, 'a')),
          button(std::string(79, 'b') + "🎹")});

    // Rows lose what follows the comma, but groups keep it. A blank title gives way to the
    // description. A value serves as the name for static text, not for a button. Names end at 80
    // bytes without splitting a character: 79 letters and a four-byte emoji leave the 79 letters.
    EXPECT_THAT(keys_below({}),
                ElementsAre(Step{Group, "Audio 1", 0}, Step{Button, "Audio 1", 0}, Step{Group, "Audio 1", 1},
                            Step{DataItem, "Bass"}, Step{Group, "Bass, Armed"}, Step{Button, " Solo"}, Step{Button, ""},
                            Step{Text, "120"}, Step{Custom, "Odd"}, Step{Button, std::string(80, 'a')},
                            Step{Button, std::string(79, 'b')}));
}

TEST_F(LiveTree, TrackHeadersAreDataItemsExceptInTheArrangementAndTheBrowser) {
    for (const auto& [pane, type] :
         {std::pair{"Session", DataItem}, {"Arrangement", TreeItem}, {"Browser", TreeItem}}) {
        // The same row changes its type with the pane that holds it, so a header in the session
        // and one in the arrangement have different keys.
        show({group("", {group(pane, {{"AXOutline", "Track Headers", whole, {row("Bass")}}})})});
        EXPECT_THAT(keys_below({{Group, ""}, {Group, pane}, {Tree, "Track Headers"}}), ElementsAre(Step{type, "Bass"}));
    }
}

TEST_F(LiveTree, ALevelIsKeptForTwentyTimesItsCostWithinLimits) {
    // 20 * 10 ms = 200 ms is raised to 300 ms, 20 * 50 ms gives 1000 ms, and 20 * 400 ms = 8000 ms
    // is cut to 3000 ms.
    for (const auto& [cost, lifetime] : {std::pair{10ms, 300ms}, {50ms, 1000ms}, {400ms, 3000ms}}) {
        show({button("Play")});
        // The clock moves during the read, which is what the walker measures as its cost.
        live.on_read = [&] { clock.advance(cost); };
        keys_below({});
        live.reads = 0;

        clock.advance(lifetime - 1ms);
        keys_below({});
        EXPECT_EQ(live.reads, 0) << cost.count();
        clock.advance(1ms);
        // The level has just expired, yet a search restricted to the cache still uses it and reads
        // nothing. The next ordinary request reads it again, once.
        EXPECT_TRUE(place_at(walker, {105, 105}, window, Reading::CachedOnly));
        EXPECT_EQ(live.reads, 0);
        keys_below({});
        EXPECT_EQ(live.reads, 1) << cost.count();
    }
}

// `show` is not called, so the walker has no window even though the tree has one.
TEST_F(LiveTree, WithoutAWindowNothingIsFoundOrRead) {
    EXPECT_FALSE(at({1, 1}));
    EXPECT_FALSE(land({{Button, "Play"}}));
    EXPECT_TRUE(Panes(walker).panes().empty());
    EXPECT_EQ(live.reads, 0);
}

TEST_F(LiveTree, AForeignStepIsMatchedByKeyThenRankThenBareName) {
    show({group("Mixer"), group("Mixer"), button("Mixer"), group("REVERB , off"), group("Delay, a"), group("Delay, b"),
          group("")});
    const auto nodes = walker.children({}, *walker.window());

    // An exact key wins. A wrong rank is forgiven if only one sibling has that type and name, so
    // button 2 finds the sole button, but group 3 finds neither of two groups. A slider matches by
    // name and rank despite its type. Last comes the name before the comma, in any case: "Reverb,
    // on" finds "REVERB , off". "Delay, c" has two candidates and an empty bare name has none, so
    // both fail.
    for (const auto& [step, position] :
         std::vector<std::pair<Step, std::optional<std::size_t>>>{{{Group, "Mixer", 1}, 1},
                                                                  {{Button, "Mixer", 0}, 2},
                                                                  {{Button, "Mixer", 2}, 2},
                                                                  {{Slider, "Mixer", 1}, 1},
                                                                  {{Group, "Mixer", 3}, {}},
                                                                  {{Group, "Reverb, on"}, 3},
                                                                  {{Group, "Delay, c"}, {}},
                                                                  {{Group, ""}, 6},
                                                                  {{Pane, ""}, {}},
                                                                  {{Group, ", on"}, {}}}) {
        EXPECT_EQ(pick_node(*nodes, step), position) << testing::PrintToString(step);
    }
}

TEST_F(LiveTree, TheRulerIsMeasuredByItsOutermostLabels) {
    // The lane spans x from 0 to 900, with the track headers to the right of it.
    const auto measure = [&](std::vector<UiElement> labels) {
        show(std::move(labels));
        return measure_bars(*walker.children({}, *walker.window()), {0, 0, 900, 800}, {900, 0, 100, 800});
    };

    // A ruler is the position of bar 1 and the width of a bar. Bars 1 and 5 at 100 and 300 give
    // (300 - 100) / 4 = 50.
    EXPECT_EQ(measure({bar_label("5, Bar", 300), bar_label("1, Bar", 100)}), (Ruler{100, 50}));
    // Bars 9 and 13 are 100 points apart, so a bar is 25 wide, and bar 1 lies at 100 - 8 * 25 =
    // -100.
    EXPECT_EQ(measure({bar_label("+9, Bar", 100), bar_label("13, Bar", 200)}), (Ruler{-100, 25}));
    // Two labels must differ in both bar and position. The others here do not count as labels:
    // bars below 1, one at 900 where the headers begin, one that is a point too short, one without
    // ", Bar", and 2^32, which exceeds 32 bits. A single label left over gives no ruler.
    for (const auto& other : {bar_label("1, Bar", 200), bar_label("5, Bar", 100), bar_label("0, Bar", 10),
                              bar_label("5, Bar", 900), bar_label("5, Bar", 300, 799), bar_label("5", 300),
                              bar_label("-5, Bar", 50), bar_label("4294967296, Bar", 300)}) {
        EXPECT_FALSE(measure({bar_label("1, Bar", 100), other})) << other.title << " at " << other.frame[0];
    }
}

TEST(Lane, ItIsTheWiderSideOfTheTrackHeaders) {
    // The headers leave 60 points on the left and 10 on the right, so the lane is on the left. In
    // the next line the sides are 10 and 60. Headers that cover the whole width leave the
    // rectangle as it is.
    EXPECT_EQ(lane_beside({10, 5, 100, 50}, {70, 9, 30, 9}), (Rect{10, 5, 60, 50}));
    EXPECT_EQ(lane_beside({10, 5, 100, 50}, {20, 9, 30, 9}), (Rect{50, 5, 60, 50}));
    EXPECT_EQ(lane_beside({10, 5, 100, 50}, {0, 9, 200, 9}), (Rect{10, 5, 100, 50}));
}

TEST_F(LiveTree, ThePointerIsPlacedInTheSmallestElementOfAtMostAFifthOfTheWindow) {
    // A fifth of 1000 * 800 is 160,000. "Fifth" has exactly that area and counts; "Large" has 401
    // * 400 = 160,400 and does not, though its children are still searched.
    show({group("Large", {button("Inner", {600, 0, 10, 10})}, {500, 0, 401, 400}), group("Fifth", {}, {0, 0, 400, 400}),
          button("Play")});

    EXPECT_EQ(at({110, 110}), (Place{.path = {{Button, "Play"}}, .x = 0.5, .y = 0.5}));
    // On the left edge x is 0.001 and not 0, while a point in the lane has x = 0.
    EXPECT_EQ(at({100, 100}), (Place{.path = {{Button, "Play"}}, .x = 0.001, .y = 0}));
    // The right edge is outside the button, so the larger group takes over: 120 / 400 = 0.3 and
    // 100 / 400 = 0.25.
    EXPECT_EQ(at({120, 100}), (Place{.path = {{Group, "Fifth"}}, .x = 0.3, .y = 0.25}));
    EXPECT_THAT(must(at({605, 5})).path, ElementsAre(Step{Group, "Large"}, Step{Button, "Inner"}));
    EXPECT_FALSE(at({700, 5}));
    EXPECT_FALSE(at({5, 700}));
}

TEST_F(LiveTree, TheSearchEndsAfterFortyVisitsAndFourteenLevels) {
    // With 38 empty groups, "Last" is the 39th visit and its button the 40th. One more group puts
    // the button out of reach.
    for (const std::size_t empty_groups : {38, 39}) {
        std::vector children(empty_groups, group("Empty"));
        children.push_back(group("Last", {button("Play")}));
        show(children);
        EXPECT_EQ(at({105, 105}).has_value(), empty_groups == 38);
    }

    auto nested = button("Deep");
    for (int level = 0; level < 30; ++level) nested = group("Level", {nested}, nested.frame);
    show({nested});
    EXPECT_EQ(must(at({105, 105})).path.size(), 14);

    // A row below the deepest level is not named: the tree that holds it is the place.
    auto tree = UiElement{"AXOutline", "Deep", {100, 100, 20, 20}, {row("Row", {100, 100, 20, 20})}};
    // Thirteen groups put the tree on level 14, and its row on level 15.
    for (int level = 0; level < 13; ++level) tree = group("Level", {tree}, tree.frame);
    show({tree});
    const auto path = must(at({105, 105})).path;
    EXPECT_EQ(path.size(), 14);
    EXPECT_EQ(path.back(), (Step{Tree, "Deep"}));
}

TEST_F(LiveTree, TheTracksOfAGroupAreFoundBelowItsRowAndAreNotClippedByIt) {
    // "Bass" lies directly below the frame of its parent row, so a search that clipped children to
    // their parents would miss it.
    const auto band = row("Band", {900, 0, 100, 50}, {row("Bass", {900, 50, 100, 50})});
    show({group("Arrangement", {{"AXOutline", "Track Headers", {900, 0, 100, 80}, {band}}})});
    const Steps bass{{Group, "Arrangement"}, {Tree, "Track Headers"}, {TreeItem, "Band"}, {TreeItem, "Bass"}};

    EXPECT_EQ(at({950, 60}), (Place{.path = bass, .x = 0.5, .y = 0.2}));
    // 225 of the lane's 900 points are 0.25, and (60 - 50) / 50 = 0.2 of the track's height.
    EXPECT_EQ(at({225, 60}), (Place{.lane_fraction = 0.25, .path = bass, .x = 0, .y = 0.2}));
    // The row reaches down to 100, but the header list ends at 80 and hides the rest.
    EXPECT_FALSE(at({225, 80}));
    EXPECT_EQ(must(land(bass)).clip, (Rect{900, 0, 100, 80}));
}

TEST_F(LiveTree, APathMayMissTwoUnnamedContainers) {
    const Step mixer{Group, "Mixer"};
    const Step play{Button, "Play"};
    const Step box{Group, ""};
    const auto boxed = [](UiElement inner) { return group("", {std::move(inner)}); };
    const auto empty = group("");

    struct Case {
        std::vector<UiElement> in_mixer;
        Steps path;
        bool lands;
    };
    int number = 0;
    // Unnamed groups missing on either side count together: two in the path or two in the tree
    // pass, but one in the path and two in the tree are three. Among siblings, the fourth unnamed
    // group is still searched and the fifth is not. A button without width is no target.
    for (const auto& [in_mixer, path, lands] : std::vector<Case>{
             {{button("Play")}, {box, mixer, box, play}, true},
             {{button("Play")}, {box, mixer, box, box, play}, false},
             {{boxed(boxed(button("Play")))}, {mixer, play}, true},
             {{boxed(boxed(button("Play")))}, {box, mixer, play}, false},
             {{empty, empty, empty, boxed(button("Play"))}, {mixer, play}, true},
             {{empty, empty, empty, empty, boxed(button("Play"))}, {mixer, play}, false},
             {{button("Play", {100, 100, 0, 20})}, {mixer, play}, false},
         }) {
        show({group("Mixer", in_mixer)});
        const auto landed = must(land(path));
        EXPECT_EQ(landed.complete, lands) << "case " << ++number;
        // Unnamed steps do not count as matched, so a complete path gives 2, for the mixer and the
        // button.
        EXPECT_EQ(landed.matched, lands ? 2 : 1) << "case " << number;
    }
    // Without a named step there is nothing to land on.
    EXPECT_FALSE(land({box}));
    EXPECT_FALSE(land({}));
}

}  // namespace
}  // namespace vendarilo::test
