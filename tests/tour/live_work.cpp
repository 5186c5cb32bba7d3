/*
 * Takes both people through live work: they join, see each other's pointers, pass a sound back and
 * forth, and leave. What one person does is often awaited on the other's page, overlay or Live.
 * The set with its bass and keys comes from the chapters before, and `leave_live_work` reads the
 * finished version from the service.
 */
#include "tests/tour/tour.hpp"

namespace vendarilo::test {
namespace {

/// The shared sound of the bass, if that person's Live plays one.
std::optional<std::string> bass_heard_by(Person& person) {
    // What lies first on the bass is a path, and the file's content is returned, so the checks
    // compare sounds and not file names.
    const auto placed = person.live.session().placed();
    const auto bass = placed.find(standin::ScriptSession::track_id("Bass"));
    if (bass == placed.end()) return std::nullopt;
    return content_of(must(text_of(bass->second.front())));
}

}  // namespace

void Tour::play_together(std::string_view track, const std::string& notes) {
    for (auto* const person : {&ann, &bob}) person->live.edit_track(track, notes);
}

void Tour::join_live_work() {
    step("Both put Vendarilo beside Live and join live work.");
    for (auto* const person : {&ann, &bob}) {
        person->page.press("Side panel");
        person->page.await("innerWidth === 420");
        person->page.press_for("Join live work", person->name + " (you)");
    }
    ann.page.await_text("Bob, editor");
    bob.page.await_text("Ann, owner");
}

void Tour::see_each_others_pointer() {
    step("Each sees the other's pointer on the same control, although their windows differ.");
    // The sizes differ, so the same control has other coordinates on each screen, and a pointer
    // passed on unconverted could miss it.
    const LiveWindow anns(ann, 1130, 820);
    const LiveWindow bobs(bob, 900, 600);
    bobs.point_at("Track Volume");
    anns.point_at("Dry/Wet");
    anns.await_pointer("Bob", "Track Volume");
    bobs.await_pointer("Ann", "Dry/Wet");

    step("Ann follows Bob, and sees which track he is on.");
    must(ann.live.session().show_state(json(R"({"view": "session"})")));
    must(bob.live.session().show_state(json(R"({"view": "session", "spot": {"track": "Bass"}})")));
    ann.page.press_for("Follow", "Stop following");
    // While nothing is picked, `?.` yields undefined, which is not "Bob", and the wait goes on.
    ann.overlay_page.await(R"(document.querySelector(".pick")?.innerText === "Bob")");
    picture(ann, "ann-in-live-work");
    picture(bob, "bob-in-live-work");

    ann.page.press("Pointers");
    ann.overlay_page.await(R"(!document.querySelector(".mouse"))");
}

void Tour::share_a_sound() {
    step("Ann shares the sound of her bass: Vendarilo has Live freeze, save and unfreeze it. Bob hears it.");
    ann.page.press_for("Share its sound", "Stop sharing");
    // Nothing may stay frozen on the bass once its sound is shared.
    EXPECT_THAT(ann.live.set().track("Bass").frozen, testing::IsEmpty());
    bob.page.press_for("Hear shared sound", "Mute shared sound");
    EXPECT_EQ(bass_heard_by(bob), "the sound of Bass: slow");
    picture(bob, "shared-sound");

    step("She stops. They change the bass, and he shares the new sound with her.");
    ann.page.press_for("Stop sharing", "Share its sound");
    // The notes have to differ from the "slow" shared above, or the old sound would pass the check
    // below as well.
    play_together("Bass", "slower still");
    bob.page.press_for("Share its sound", "Stop sharing");
    ann.page.press_for("Hear shared sound", "Mute shared sound");
    EXPECT_EQ(bass_heard_by(ann), "the sound of Bass: slower still");
}

void Tour::leave_live_work() {
    step("They play on and leave. What nobody saved by hand becomes a version.");
    ann.page.press("Autosave");
    play_together("Keys", "Am F C G");
    bob.page.press_for("Leave", "You are not in live work.");
    ann.page.await(R"(!document.getElementById("live-rows").innerText.includes("Bob"))");
    ann.page.press_for("Leave", "You are not in live work.");
    // The version may appear some time after both have left, so the service is polled. The
    // versions before it have only "Keys: Am".
    EXPECT_TRUE(eventually([&] { return contains(newest_version(), "Keys: Am F C G"); })) << newest_version();
    EXPECT_EQ(must(project().head()).note, "Live work, saved automatically");
}

}  // namespace vendarilo::test
