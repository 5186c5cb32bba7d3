// Bob's mouse is read in his Live and drawn in Ann's, whose window has another place, size, zoom and scroll.

#include <limits>

#include "tests/overlay/support/seat.hpp"

namespace vendarilo::test {
namespace {

using overlay::point_at;
using Names = std::initializer_list<std::string_view>;

// An empty optional fails at once. Otherwise both axes may be off by one point, since element
// rectangles are rounded to whole points on the way. A NaN coordinate fails as well, because
// comparing it gives false.
MATCHER_P(IsAt, wanted, fmt::format("is at {}, {}", wanted.x, wanted.y)) {
    if (!arg) return false;
    *result_listener << "drawn at " << arg->x << ", " << arg->y;
    return std::abs(arg->x - wanted.x) <= 1 && std::abs(arg->y - wanted.y) <= 1;
}

class RoundTrip : public testing::Test {
protected:
    standin::WindowLayout bobs{.frame = {0, 0, 1200, 760}, .bar_width = 40};
    // Ann's layout differs from Bob's in ways that matter later: x runs from -1800 to -100, so her
    // coordinates are negative, and "Bass, Armed" must still match Bob's "Bass".
    standin::WindowLayout anns{.frame = {-1800, 120, 1700, 1000},
                               .tracks = {"Vocals", "Drums", "Bass, Armed", "Keys"},
                               .scroll = 15,
                               .bar_width = 90,
                               .first_bar = 3};
    // The seats are built from the layouts above, so they must stay declared after them.
    Seat bob{bobs};
    Seat ann{anns};

    // Both windows are rebuilt here from the layouts. A test that edits `bobs` or `anns` sees no
    // effect until this or Seat::lay_out runs, and a view set beforehand is overwritten.
    void lay_out(const std::string& view = "session") {
        bobs.view = anns.view = view;
        bob.lay_out(bobs);
        ann.lay_out(anns);
    }

    std::optional<ScreenPoint> drawn(ScreenPoint on_bobs_screen) { return ann.draws(bob.point_at(on_bobs_screen)); }

    // The point lies at half the width but a quarter of the height, so a pointer that merely
    // snapped to the control's centre would fail on any control more than a few points high.
    void expect_same_control(Names names) {
        EXPECT_THAT(drawn(point_at(bob.live.rect_of(names), 0.5, 0.25)),
                    IsAt(point_at(ann.live.rect_of(names), 0.5, 0.25)))
            << *std::rbegin(names);
    }

    /// Where a point on Bob's screen lies on Ann's, going by an element that both have.
    ScreenPoint by_fractions_of(Names names, ScreenPoint point) {
        // With no names this is the whole window. The element on Bob's side must have a width and
        // height other than zero, as both are divisors.
        const auto his = bob.live.rect_of(names);
        return point_at(ann.live.rect_of(names), (point.x - his.x) / his.width, (point.y - his.y) / his.height);
    }

    // Bars are counted from the left edge of the Arrangement, and the height is the middle of the
    // track's header. For Ann, bar 5.5 is (5.5 - 3) * 90 = 225 points in. Nothing is clamped: a
    // bar before `first_bar` gives a point left of the lane.
    static ScreenPoint in_lane(Seat& seat, const standin::WindowLayout& layout, double bar, std::string_view track) {
        return {seat.live.rect_of({"Arrangement"}).x + (bar - layout.first_bar) * layout.bar_width,
                point_at(seat.live.rect_of({"Track Headers", track}), 0, 0.5).y};
    }
};

TEST_F(RoundTrip, APointerOnAControlLandsOnThatControl) {
    expect_same_control({"Control", "Play"});
    expect_same_control({"Browser", "Samples"});
    expect_same_control({"Track Headers", "Keys"});
    expect_same_control({"Session", "Bass", "Track Volume"});
    expect_same_control({"Device Detail", "Dry/Wet"});

    lay_out("arranger");
    expect_same_control({"Track Headers", "Keys"});
    expect_same_control({"Arrangement", "Drums", "Track Pan"});
}

TEST_F(RoundTrip, APointerInTheLaneLandsAtTheSameBarOfTheSameTrack) {
    lay_out("arranger");
    // The bar travels as a last step of type 0 with the name "5.5", below the steps that lead to
    // the track. It therefore does not depend on the bar width or scroll of either window.
    const auto ptr = bob.point_at(in_lane(bob, bobs, 5.5, "Bass"));
    EXPECT_EQ(ptr["at"],
              json(R"([[50026, "Arrangement", 0], [50023, "Track Headers", 0], [50024, "Bass", 0], [0, "5.5", 0]])"));
    EXPECT_THAT(ann.draws(ptr), IsAt(in_lane(ann, anns, 5.5, "Bass, Armed")));

    // Bar 2 is scrolled out of Ann's sight, and bar 18 lies behind her track headers.
    EXPECT_THAT(drawn(in_lane(bob, bobs, 2, "Keys")), IsAt(in_lane(ann, anns, 3, "Keys")));
    // Bar 18 would be (18 - 3) * 90 = 1350 points into Ann's Arrangement, so x stops where her
    // headers begin. This check of x has no tolerance.
    EXPECT_EQ(must(drawn(in_lane(bob, bobs, 18, "Keys"))).x, ann.live.rect_of({"Track Headers"}).x);

    // Below the last track there is no row to match. The bar still decides x, while y goes by the
    // height of the whole header list.
    auto below_the_tracks = in_lane(bob, bobs, 7, "Keys");
    below_the_tracks.y += 100;
    EXPECT_THAT(drawn(below_the_tracks), IsAt(ScreenPoint{in_lane(ann, anns, 7, "Keys").x,
                                                          by_fractions_of({"Track Headers"}, below_the_tracks).y}));
}

TEST_F(RoundTrip, WithoutARulerOnEitherSideItLandsAsFarAcrossTheLane) {
    // The track headers stand to the right of the lane, so the lane's middle is halfway between
    // the left edges of the Arrangement and of a header row.
    const auto middle_of_lane = [](Seat& seat) {
        const auto keys = seat.live.rect_of({"Track Headers", "Keys"});
        return ScreenPoint{(seat.live.rect_of({"Arrangement"}).x + keys.x) / 2.0, point_at(keys, 0, 0.5).y};
    };
    // First Ann lacks the bar labels, then Bob does. A bar number needs a ruler on both sides, so
    // in both turns the fraction of the lane's width has to carry the position.
    for (const bool bob_has_ruler : {true, false}) {
        bobs.has_bar_labels = bob_has_ruler;
        anns.has_bar_labels = !bob_has_ruler;
        lay_out("arranger");
        EXPECT_THAT(drawn(middle_of_lane(bob)), IsAt(middle_of_lane(ann)));
    }
}

TEST_F(RoundTrip, UpToTwoContainersMakeNoDifferenceAndAThirdLeavesThePane) {
    bobs.device_containers = 5;
    // Ann's containers around the pane and around the device count together: 0 + 2, 1 + 1 and 2 +
    // 0 all still lead to the button. Bob's five stay the same throughout.
    for (const auto& [around_panes, around_device] : {std::pair{0, 0}, {0, 2}, {1, 1}, {2, 0}}) {
        anns.pane_containers = around_panes;
        anns.device_containers = around_device;
        lay_out();
        expect_same_control({"Device Detail", "Device On"});
    }

    anns.pane_containers = 1;
    anns.device_containers = 2;
    lay_out();
    // With 1 + 2 = 3 containers the button is no longer reached, and the pointer falls back to the
    // same fractions of Device Detail, the pane that still matches.
    const auto on = point_at(bob.live.rect_of({"Device On"}), 0.5, 0.5);
    EXPECT_THAT(drawn(on), IsAt(by_fractions_of({"Device Detail"}, on)));
}

TEST_F(RoundTrip, ARenamedTrackKeepsThePointerInWhatStillMatches) {
    anns.tracks = {"Drums", "Sub", "Keys"};
    lay_out("arranger");

    // "Bass" is missing on Ann's side, so the match ends at Track Headers. The height comes from
    // the fractions of the Arrangement, and x is held at the left edge of the headers, the part
    // nearest to the lane.
    const auto in_bass = in_lane(bob, bobs, 5.5, "Bass");
    const ScreenPoint on_headers{static_cast<double>(ann.live.rect_of({"Track Headers"}).x),
                                 by_fractions_of({"Arrangement"}, in_bass).y};
    EXPECT_THAT(drawn(in_bass), IsAt(on_headers));

    // The volume control sits below the track in the Arrangement and not below the headers, so
    // here the Arrangement is the last match and nothing pulls x aside.
    const auto volume = point_at(bob.live.rect_of({"Arrangement", "Bass", "Track Volume"}), 0.5, 0.5);
    EXPECT_THAT(drawn(volume), IsAt(by_fractions_of({"Arrangement"}, volume)));
}

TEST_F(RoundTrip, AControlThatIsScrolledAwayPullsThePointerToTheEdge) {
    anns.scroll = 300;
    lay_out("arranger");
    // Ann's Drums header now lies above the visible part of the list. The pointer keeps its place
    // across the row, and its height is clamped to the upper edge of the list.
    const auto drums = point_at(bob.live.rect_of({"Track Headers", "Drums"}), 0.5, 0.5);
    EXPECT_THAT(drawn(drums), IsAt(point_at(ann.live.rect_of({"Track Headers"}), 0.5, 0)));
}

TEST_F(RoundTrip, WithoutTrustOnEitherSideOrInAnotherViewOnlyTheWindowCounts) {
    const auto volume = point_at(bob.live.rect_of({"Bass", "Track Volume"}), 0.5, 0.5);
    for (auto* const untrusted : {&bob, &ann}) {
        // Trust is taken from one seat at a time and given back at the end of the turn, so the
        // second turn tests Ann alone. The read count shows that the untrusted side leaves its
        // tree untouched.
        untrusted->desktop.state.lock()->trusted = false;
        untrusted->live.reads = 0;
        EXPECT_THAT(drawn(volume), IsAt(by_fractions_of({}, volume)));
        EXPECT_EQ(untrusted->live.reads, 0);
        untrusted->desktop.state.lock()->trusted = true;
    }

    // Bob stays in the session view. Although both sides are trusted again, the differing views
    // alone bring back the fractions of the window.
    anns.view = "arranger";
    ann.lay_out(anns);
    EXPECT_THAT(drawn(volume), IsAt(by_fractions_of({}, volume)));
}

TEST_F(RoundTrip, HostileNumbersAndNamesNeverLeaveTheWindow) {
    lay_out("arranger");
    const auto honest = bob.point_at(in_lane(bob, bobs, 5.5, "Bass"), true);
    const Json values{1e308,
                      -1e308,
                      -1,
                      4294967295U,
                      std::numeric_limits<std::uint64_t>::max(),
                      "1e308",
                      "-1e308",
                      std::string(100'000, 'x'),
                      nullptr,
                      Json::array()};
    // Flattening gives a JSON pointer for every single value in the object, so the loop reaches
    // nested ones, such as the names in "at", without knowing the format.
    const auto leaves = honest.flatten();

    for (const auto& leaf : leaves.items()) {
        for (const auto& value : values) {
            auto ptr = honest;
            ptr[Json::json_pointer(leaf.key())] = value;
            // Replacing a value must not make the mark vanish either: `must` demands a point for
            // every combination. The point is then compared with itself clamped to Ann's window.
            const auto point = must(ann.draws(ptr));
            EXPECT_THAT(std::optional(point), IsAt(clamped(point, ann.live.rect_of({})))) << leaf.key();
        }
    }
}

TEST_F(RoundTrip, AbsurdRectanglesInEitherTreeBreakNothing) {
    constexpr double huge = 1e300;
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& frame : std::vector<standin::Frame>{{0, 0, 0, 0},
                                                         {500, 500, -400, -400},
                                                         {huge, huge, huge, huge},
                                                         {-huge, -huge, huge, huge},
                                                         {-5, -5, huge, huge},
                                                         {nan, 0, nan, 9}}) {
        for (const std::string_view name : {"Arrangement", "Track Headers", "Keys", "9, Bar"}) {
            // The window is rebuilt for each name, which removes the previous odd frame. Bob's
            // mouse position has to be worked out before the new one is set, or it would be absurd
            // itself.
            lay_out("arranger");
            const auto in_keys = in_lane(bob, bobs, 5.5, "Keys");
            bob.live.element({name}).frame = ann.live.element({name}).frame = frame;
            EXPECT_TRUE(ann.draws(bob.point_at(in_keys, true))) << name;
            // The result does not matter here, only that the call returns. It leaves Ann following
            // Bob, so later turns of the loop also work out an outline.
            ann.outlines(json(R"({"spot": {"track": "Keys"}})"));
        }
    }
}

}  // namespace
}  // namespace vendarilo::test
