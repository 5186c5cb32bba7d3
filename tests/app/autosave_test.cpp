#include "standins/live/live.hpp"
#include "tests/app/harness/real_computer.hpp"

namespace vendarilo::test {
namespace {

TEST(Autosave, AsksForThePermissionAndThenPressesSaveInLive) {
    standin::Service service;
    RealComputer ann{service};
    ann.sign_in();
    ann.start();
    ann.page.await_path("/app");

    standin::Live live({.home = ann.home(), .port = ann.live_link_port()});
    const auto set = ann.home() / "Song.als";
    live.desktop.state.lock()->trusted = false;
    must(live.start());
    must(live.save_as(set));
    live.edit_track("Bass", "C G");

    EXPECT_EQ(must(ann.page.invoke("set_autosave", {{"on", true}}))["accessibility"], false);
    // The edit is made but must wait, since without trust the switch leads to one prompt.
    EXPECT_EQ(live.desktop.state.lock()->prompts, 1);

    live.desktop.state.lock()->trusted = true;
    // No second call is made: the application notices the permission by itself.
    EXPECT_TRUE(eventually([&] { return contains(content_of(set), "C G"); }));
}

}  // namespace
}  // namespace vendarilo::test
