/*
 * Checks the overlay that shows another person's pointer and picked track on top of Live. The test
 * plays the Live script itself: `join` brings the application into a session, and `report_bob` and
 * `bob_points` send what would be news of Bob. The results are read in three places: the overlay's
 * page, the pixels on the screen and what the application sends back to Live. Anything the
 * application reads when it starts, such as the scale factor, has to be set before `join`.
 */
#include "standins/live/live.hpp"
#include "tests/app/harness/real_computer.hpp"

namespace vendarilo::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// The main window stays hidden, so the overlay is the only one of this name.
constexpr auto overlay_window = "Vendarilo";

/// Ann is in a live session with Bob. The test plays her Live script's reports of him.
class Overlay : public testing::Test {
protected:
    void join() {
        ann.sign_in();
        const Json project{{"projectId", service.add_project("ann@example.com", "Demo")}};
        service.add_version(must(text_of(project["projectId"])), "ann@example.com",
                            {.set = standin::ToySet{.tracks = {{"Bass", "C G"}}}.text()});
        // Started this way, the main window stays hidden, which looking the overlay up by its
        // window name relies on.
        ann.start({"--autostart"});
        ann.page.await_path("/app");

        // Set before Live starts, since from here on the session's state comes from `report_bob`.
        live.faults.lock()->ignores_sessions = true;
        must(live.start());
        must(ann.page.invoke("collab_open", project));
        // The join comes only after the application knows which set is open in Live.
        ann.page.await(R"((await __VENDARILO__.invoke("collab_live")).setPath)");
        must(ann.page.invoke("collab_live_join", project));
        report_bob();
    }

    // Bob's picked track is drawn after a report that follows "bob", and is gone again after one
    // with null.
    void report_bob(const Json& following = nullptr) {
        const auto me = json(R"({"peer": "ann", "state": {"view": "session"}})");
        const auto bob =
            json(R"({"peer": "bob", "name": "Bob Smith", "color": 3, "state": {"spot": {"track": "Keys"}}})");
        live.script().send("session_state",
                           {{"state", "live"}, {"me", me}, {"peers", {me, bob}}, {"following", following}});
    }

    void bob_points(const Json& ptr) { live.script().send("pointer", {{"peer", "bob"}, {"ptr", ptr}}); }

    /// Waits until the page's elements of that kind have these rectangles, whose moves are animated.
    void expect_rects(const std::string& selector, std::string_view rects) {
        // A script that fails gives null, which equals no list, so the check simply tries again.
        // The last answer is kept for the failure message. Rectangles are compared exactly, so one
        // in the middle of its move does not pass yet.
        const auto script = fmt::format(
            "[...document.querySelectorAll({})].map((e) => e.getBoundingClientRect())"
            ".map((r) => [r.x, r.y, r.width, r.height])",
            json_text(selector));
        Json found;
        EXPECT_TRUE(eventually([&] {
            return (found = ann.overlay_page.evaluate(script).value_or(nullptr)) == json(rects);
        })) << selector
            << " is at " << json_text(found);
    }

    standin::Service service;
    RealComputer ann{service};
    standin::Live live{{.home = ann.home(), .port = ann.live_link_port()}};
};

// The parameter is the number of device pixels to a page pixel.
class OverlayPage : public Overlay, public testing::WithParamInterface<int> {
protected:
    /// Takes positions in page pixels.
    void paint(std::string_view marks, std::string_view picks) {
        // The page's `paint` takes device pixels, so positions are multiplied by the ratio: at 2,
        // an x of 100 is passed as 200. The rectangles expected afterwards are in page pixels and
        // hence the same for both ratios. Picks may be `undefined`, which the `?.` passes through.
        must(
            ann.overlay_page.evaluate(fmt::format("paint({0}.map((m) => ({{...m, x: m.x * {2}, y: m.y * {2}}})), "
                                                  "{1}?.map((p) => ({{...p, rect: p.rect.map((n) => n * {2})}})))",
                                                  marks, picks, GetParam())));
    }

    Json value_of(const std::string& script) { return must(ann.overlay_page.evaluate(script)); }
};

TEST_P(OverlayPage, DrawsPointersBoxesAndTagsWhereTheyBelong) {
    ann.session.environment["QT_SCALE_FACTOR"] = std::to_string(GetParam());
    live.desktop.set_layout({.frame = {20, 10, 720, 480}});
    join();

    // From the wire to the page: a quarter across and halfway down the window, and the third track's header.
    bob_points(json(R"({"wx": 0.25, "wy": 0.5})"));
    report_bob("bob");
    // A quarter of 720 is 180 and half of 480 is 240. The arrow's picture starts 3 to the left of
    // that point and 2 above it, which gives 177 and 238.
    expect_rects(".mouse svg", "[[177, 238, 20, 20]]");
    expect_rects(".pick", "[[310, 58, 100, 24]]");
    EXPECT_EQ(value_of("[devicePixelRatio, innerWidth, innerHeight]"), (Json{GetParam(), 720, 480}));
    ann.overlay_page.await(R"([...document.fonts].some((f) => f.family === "Geist" && f.status === "loaded"))");

    // With nothing left to draw, the application leaves the page to the test.
    bob_points(nullptr);
    report_bob();
    expect_rects("div", "[]");
    must(ann.overlay_page.evaluate(R"(
        window.all = (selector) => [...document.querySelectorAll(selector)];
        window.tags = (kind) => all(`${kind} .tag`).map((tag) => tag.getBoundingClientRect()))"));

    paint(R"([{peer: "a", name: "<img src=x>&amp;", color: 8, x: 100, y: 50, down: true, ring: [1, 1, 9, 9]}])",
          R"([{peer: "a", name: "Al", color: 1, rect: [50, 18, 25, 10]}])");
    // The point (100, 50) gives 97 and 48 by the same offset. The box lies 2 outside its rectangle
    // on each side: 50 and 18 become 48 and 16, and 25 by 10 becomes 29 by 14.
    expect_rects(".mouse", "[[97, 48, 20, 20]]");
    expect_rects(".pick", "[[48, 16, 29, 14]]");
    EXPECT_EQ(value_of(R"([...tags(".mouse"), ...tags(".pick")].map((r) => [r.x, r.y, r.height]))"),
              json("[[111, 65, 20], [48, 3, 14]]"));
    // No child elements means that the name with markup in it was put in as plain text. The pick's
    // tag comes first in the document, ahead of the pointer's.
    EXPECT_EQ(value_of(R"(all(".tag").map((t) => [t.textContent, t.children.length, getComputedStyle(t).backgroundColor,
                                                  getComputedStyle(t).color]))"),
              json(R"-([["Al", 0, "rgb(255, 111, 174)", "rgb(17, 17, 17)"],
                        ["<img src=x>&amp;", 0, "rgb(4, 133, 247)", "rgb(255, 255, 255)"]])-"));

    // Three people pick the same rectangle, and their boxes nest: they lie 8, 5 and 2 outside it,
    // with the last person innermost. For the outermost, 50 - 8 = 42 and 25 + 16 = 41.
    paint("[]", R"(["a", "b", "c"].map((peer, color) => ({peer, name: "Name", color, rect: [50, 17, 25, 10]})))");
    expect_rects(".mouse", "[]");
    expect_rects(".pick", "[[42, 9, 41, 26], [45, 12, 35, 20], [48, 15, 29, 14]]");
    // With the rectangle at 17 instead of 18, the tags hang below the boxes and no longer above.
    // Each overlaps its box by one pixel, as in 9 + 26 - 1 = 34.
    EXPECT_EQ(value_of(R"(tags(".pick").map((r) => r.y))"), json("[34, 31, 28]"));
    // The tags stand side by side: measured in tag widths plus a gap of 2, the first is moved by
    // two places, the second by one and the last not at all.
    EXPECT_EQ(value_of(R"(all(".pick .tag").map((t) => parseInt(t.style.marginLeft) / (t.offsetWidth + 2)))"),
              json("[2, 1, 0]"));

    paint("[]", "undefined");
    expect_rects("div", "[]");
}

INSTANTIATE_TEST_SUITE_P(AtPixelRatio, OverlayPage, testing::Values(1, 2), testing::PrintToStringParamName());

TEST_F(Overlay, LiesOverLiveWithoutGettingInItsWay) {
    // A white window that prints its events stands for Live's.
    ann.session.start("xcompmgr");
    // The log is a file, to which xev would write in large blocks; `stdbuf -oL` makes it write
    // line by line. The log also goes by the name stdbuf, the program that was started.
    ann.session.start("stdbuf", {"-oL", "xev", "-name", "Live", "-geometry", "1200x720+150+100"});
    ann.display.focus("Live");
    const auto bounds = ann.display.bounds_of("Live");
    live.desktop.set_layout({.frame = {1.0 * bounds.x, 1.0 * bounds.y, 1200, 720}});
    join();

    // Points count from the corner of Live's window: with the window at (150, 100), the point
    // (584, 52) is read at (734, 152). One screenshot serves all the points, so the colours belong
    // to the same moment.
    const auto colours_at = [&](std::initializer_list<std::pair<int, int>> points) {
        std::string format;
        for (const auto& [x, y] : points) format += fmt::format("%[hex:p{{{},{}}}] ", bounds.x + x, bounds.y + y);
        return ann.session.output_of("convert",
                                     {ann.display.screenshot("overlay"), "-depth", "8", "-format", format, "info:"});
    };
    const auto picture = [&] { return colours_at({{584, 52}, {420, 59}, {900, 600}, {11, 30}}); };

    // The arrow on the Play button, the outline of the track, and the window's white and its black square.
    const auto* const wanted = "FF7A2E FF7A2E FFFFFF 000000";
    bob_points(json(R"({"at": [[50026, "Control", 0], [50000, "Play", 0]], "x": 0.5, "y": 0.5})"));
    report_bob("bob");
    EXPECT_TRUE(eventually([&] { return picture() == wanted; })) << picture();
    // The overlay covers Live's window exactly, and the keyboard stays with Live.
    EXPECT_EQ(ann.display.bounds_of(overlay_window), bounds);
    EXPECT_EQ(ann.session.output_of("xdotool", {"getwindowfocus"}), ann.display.window_id("Live"));

    // The click lands where the arrow is drawn and still has to reach the window below. The key is
    // pressed last, so once its release is in the log, the click can be checked without waiting.
    ann.display.click(bounds.x + 584, bounds.y + 52);
    ann.display.press("x");
    EXPECT_TRUE(eventually([&] { return contains(ann.session.log_of("stdbuf"), "KeyRelease"); }));
    EXPECT_THAT(ann.session.log_of("stdbuf"), HasSubstr("ButtonPress"));

    // The other direction: Ann's own mouse is reported to Live as the control it is on, not as a
    // position on the screen.
    live.desktop.state.lock()->mouse = {bounds.x + 88.0, bounds.y + 44.0};
    const auto on_tempo = json(R"([[50026, "Control", 0], [50015, "Tempo", 0]])");
    EXPECT_TRUE(eventually([&] { return live.script().received("pointer").back()["ptr"]["at"] == on_tempo; }));

    // Unlike the main page, the overlay's has no way to call the application.
    EXPECT_EQ(must(ann.overlay_page.evaluate("[typeof __VENDARILO__, typeof qt]")),
              json(R"(["undefined", "undefined"])"));
    // Tries to lead the overlay away to the service. That it draws the same picture further down,
    // and that the service had no such request, shows that it did not go.
    ann.overlay_page.follow(service.origin() + "/app/overlay.html");

    live.desktop.state.lock()->in_front = false;
    EXPECT_TRUE(eventually([&] { return !ann.display.shows(overlay_window); }));
    live.desktop.state.lock()->in_front = true;
    EXPECT_TRUE(eventually([&] { return picture() == wanted; })) << picture();
    EXPECT_THAT(service.requests("GET /app/overlay.html"), testing::IsEmpty());
    EXPECT_EQ(ann.quit().code, 0);
}

TEST_F(Overlay, AsksForThePermissionOnceARunAndDrawsWithoutIt) {
    // The permission is taken away before the application connects, so the whole session runs
    // without it.
    live.desktop.state.lock()->trusted = false;
    join();
    bob_points(json(R"({"wx": 0.25, "wy": 0.5})"));
    // With the arrow's offset of 3 and 2, Bob points at (300, 370): drawing him does not need the
    // permission.
    expect_rects(".mouse", "[[297, 368, 20, 20]]");

    EXPECT_EQ(must(ann.page.invoke("access_ask")), json(R"({"needed": true, "granted": false})"));
    // The settings are opened through a separate tool, whose call may be recorded only after the
    // answer has come.
    EXPECT_TRUE(eventually([&] { return contains(ann.tool_calls("open").back(), "Privacy_Accessibility"); }));
    EXPECT_THAT(ann.tool_calls("tccutil"), ElementsAre("reset\tAccessibility\tcom.vendarilo.desktop"));
    EXPECT_EQ(live.desktop.state.lock()->prompts, 1);

    // The status is asked afresh, so a permission granted later shows without another prompt.
    live.desktop.state.lock()->trusted = true;
    EXPECT_EQ(must(ann.page.invoke("access_status"))["granted"], true);
}

}  // namespace
}  // namespace vendarilo::test
