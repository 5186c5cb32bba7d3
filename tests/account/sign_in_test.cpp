/*
 * Exercises storing, reading and forgetting a sign-in, and then the login item, on a Computer
 * whose keychain and home folder the tests can inspect. The token is looked for in the keychain
 * under the account's email, while the device id is read back from the settings. Several tests
 * therefore make one of the two stores fail and check that the other still agrees with it
 * afterwards.
 */
#include "account/sign_in.hpp"

#include "account/login_item.hpp"
#include "host/folders.hpp"
#include "tests/support/computer.hpp"

namespace vendarilo::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;

class StoredSignIn : public testing::Test {
protected:
    Computer computer;
    App& app = computer.app;
    const SignIn ann{"ann@example.com", "dev_1"};
    const SignIn bob{"bob@example.com", "dev_2"};
};

TEST_F(StoredSignIn, SaysWhetherItChangedAndKeepsOnlyTheCurrentAccountsToken) {
    EXPECT_TRUE(must(save_sign_in(app, ann, "device-1")));
    // Neither email nor token differs from what is stored, so a new device id alone does not count
    // as a change.
    EXPECT_FALSE(must(save_sign_in(app, ann, "device-2")));
    EXPECT_TRUE(must(save_sign_in(app, {ann.email, "dev_new"}, "device-2")));
    EXPECT_TRUE(must(save_sign_in(app, bob, "device-3")));

    EXPECT_EQ(must(stored_sign_in(app)), bob);
    // The exact match shows that saving bob also dropped the entry under ann's email.
    EXPECT_THAT(computer.keychain.secrets.copy(), ElementsAre(Pair(bob.email, bob.token)));
    EXPECT_THAT(content_of(config_dir(app) / "settings.json"), testing::Not(HasSubstr(bob.token)));
}

TEST_F(StoredSignIn, IsForgottenWithoutTheDeviceId) {
    // With nothing stored, forgetting succeeds without an email and creates no file.
    EXPECT_EQ(must(forget_sign_in(app)), std::nullopt);
    EXPECT_THAT(files_below(computer.home.path()), IsEmpty());

    must(save_sign_in(app, ann, "device-1"));
    EXPECT_EQ(must(forget_sign_in(app)), ann.email);

    EXPECT_FALSE(counts_as_signed_in(app));
    EXPECT_THAT(computer.keychain.secrets.copy(), IsEmpty());
    // The device id belongs to the computer and outlasts the account.
    EXPECT_EQ(load_settings(app).device_id, "device-1");
}

TEST_F(StoredSignIn, SurvivesALockedKeychainWhichIsNoSignOut) {
    must(save_sign_in(app, ann, "device-1"));
    computer.keychain.locked = true;

    EXPECT_EQ(failure_of(stored_sign_in(app)), FakeKeychain::locked_message);
    // A token that cannot be read is told apart from one that is absent, as the end of this test
    // shows.
    EXPECT_TRUE(counts_as_signed_in(app));
    EXPECT_EQ(
        failure_of(save_sign_in(app, bob, "device-2")),
        "Could not store the sign-in on this computer. Make sure that your keychain is unlocked, then try again.");
    EXPECT_EQ(
        failure_of(forget_sign_in(app)),
        "Could not remove the sign-in from this computer. Make sure that your keychain is unlocked, then try again.");

    computer.keychain.locked = false;
    // Both failed calls must have left ann's entry and the settings untouched.
    EXPECT_EQ(must(stored_sign_in(app)), ann);
    // Now the keychain opens but holds nothing, and what the settings still say is not enough.
    computer.keychain.secrets.lock()->clear();
    EXPECT_FALSE(counts_as_signed_in(app));
}

TEST_F(StoredSignIn, SurvivesSettingsThatCannotBeRead) {
    must(save_sign_in(app, ann, "device-1"));
    {
        // The block limits the unreadable state to the two failing calls.
        const UnreadableFile unreadable(config_dir(app) / "settings.json");
        EXPECT_EQ(failure_of(save_sign_in(app, bob, "device-2")), "Could not save the settings on this computer.");
        EXPECT_EQ(failure_of(forget_sign_in(app)), "Could not remove the sign-in from this computer.");
    }
    EXPECT_EQ(must(stored_sign_in(app)), ann);
}

TEST(LoginItem, IsALaunchAgentThatStartsThisProgram) {
    Computer computer;
    auto& app = computer.app;
    // The ampersand has to be escaped in the XML, and the space must not split the path into two
    // arguments.
    app.launch.executable = Path("/Drum & Bass/Vendarilo");
    EXPECT_FALSE(must(login_item_enabled(app)));

    must(set_login_item_enabled(app, true));
    EXPECT_TRUE(must(login_item_enabled(app)));
    EXPECT_THAT(content_of(computer.home / "Library/LaunchAgents/com.vendarilo.desktop.plist"),
                HasSubstr("<string>/Drum &amp; Bass/Vendarilo</string>\n    <string>--autostart</string>"));

    autostart_off(app);
    EXPECT_FALSE(must(login_item_enabled(app)));
    EXPECT_FALSE(load_settings(app).autostart);
    // Switching off what is already off is no failure.
    EXPECT_TRUE(set_login_item_enabled(app, false));
}

}  // namespace
}  // namespace vendarilo::test
