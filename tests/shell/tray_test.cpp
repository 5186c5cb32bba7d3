/*
 * Builds the tray menu over the simulated computer and compares its lines with the state of the
 * account, the drive and the shared projects. State changes reach the menu through the event loop,
 * so the tests read it through `menu`, which first runs what is pending.
 */
#include "tests/shell/shell_computer.hpp"

namespace vendarilo::test {
namespace {

using testing::Contains;
using testing::ElementsAre;

class TrayMenu : public testing::Test, public ShellComputer {
protected:
    TrayMenu() { must(shell.tray.build()); }

    std::vector<std::string> menu() {
        loop.run_pending();
        return tray.lines();
    }
};

TEST_F(TrayMenu, OffersToSignInOnANewComputer) {
    EXPECT_THAT(menu(),
                ElementsAre("(Signed out)", "(Shared projects are up to date)", "-", "(Open Vendarilo folder)",
                            "(Open Inbox)", "Open Vendarilo", "Mount", "-", "Settings", "Check for updates…", "Quit"));

    tray.choose("Mount");
    // Mounting needs an account, so without one the choice leads to the setup page.
    EXPECT_TRUE(eventually([&] { return next_page() == "/desktop/setup"; }));
}

TEST_F(TrayMenu, FollowsTheDrive) {
    struct Case {
        drive::MountState state;
        std::string status;
        std::string folder;
        std::string toggle;
    };
    // A message takes the place of the state's own word, as "Slow." does for "Connecting…". The
    // inbox can be opened in the two mounted cases alone, and the toggle offers to dismount as
    // soon as connecting has begun.
    const std::vector<Case> cases{{{drive::MountState::Unmounted}, "(Not mounted)", "(Open Inbox)", "Mount"},
                                  {{drive::MountState::Connecting}, "(Connecting…)", "(Open Inbox)", "Dismount"},
                                  {{drive::MountState::Connecting, "Slow."}, "(Slow.)", "(Open Inbox)", "Dismount"},
                                  {{drive::MountState::Mounted}, "(Mounted)", "Open Inbox", "Dismount"},
                                  {{drive::MountState::Mounted, "Far."}, "(Far.)", "Open Inbox", "Dismount"},
                                  {{drive::MountState::Failed, "Broken."}, "(Broken.)", "(Open Inbox)", "Mount"},
                                  {{drive::MountState::SignedOut}, "(Signed out)", "(Open Inbox)", "Mount"}};
    sign_in();
    // The account is there but cannot be read, and the drive's state still decides what the menu
    // says.
    keychain.locked = true;
    for (const auto& [state, status, folder, toggle] : cases) {
        shell.drive.set_state(0, state);
        EXPECT_THAT(menu(), testing::IsSupersetOf({status, folder, toggle}));
    }
}

TEST_F(TrayMenu, ShowsEachNoticeWhileItStandsAndRedrawsOnlyForAChange) {
    menu();
    // Counted after the first drawing. Two notices set twice each may add 2 updates and not 4,
    // because setting the same text again changes nothing.
    const auto updates = tray.updates;
    for (int repeat = 0; repeat < 2; ++repeat) {
        shell.tray.set_collab_notice("New version");
        shell.drive.listener.set_limit_notice("Storage full");
    }
    // The storage notice stands above the other, although it was set after it.
    EXPECT_THAT(menu().at(1), "Storage full");
    EXPECT_THAT(menu().at(2), "New version");
    EXPECT_EQ(tray.updates, updates + 2);

    for (const auto* const notice : {"Storage full", "New version"}) {
        // Cleared so that the second notice cannot pass on the page that the first one opened.
        window.shown.clear();
        tray.choose(notice);
        EXPECT_EQ(next_page(), "/app");
    }

    shell.drive.stop({drive::MountState::Unmounted});
    EXPECT_THAT(menu().at(1), "New version");
    shell.tray.set_collab_notice(std::nullopt);
    EXPECT_THAT(menu(), Contains("(Shared projects are up to date)"));
}

}  // namespace
}  // namespace vendarilo::test
