/*
 * Calls the shell's commands as the page would and compares their answers, the stored settings and
 * the keychain of a test computer. Time is the test's clock, so the tests step to just before and
 * exactly onto the minute after which the computer's name and the sign-in are asked for again. The
 * rest covers sign-in limits, signing out, the switches and the folder chooser.
 */
#include "account/login_item.hpp"
#include "account/sign_in.hpp"
#include "base/files.hpp"
#include "host/folders.hpp"
#include "tests/shell/shell_computer.hpp"

namespace vendarilo::test {
namespace {

class ShellCommands : public testing::Test, public ShellComputer {
protected:
    Json info(std::string_view key) { return member(must(invoke("desktop_info")), key); }

    // Gives the failure's message, or "(succeeded)" when the command worked.
    std::string save_token(const std::string& email, const std::string& token, const std::string& id) {
        return failure_of(invoke("save_device_token", {{"email", email}, {"token", token}, {"id", id}}));
    }
};

TEST_F(ShellCommands, DescribeANewComputer) {
    auto answer = must(invoke("desktop_info"));

    // This count has to change whenever a command is added or removed. The list and the
    // home-dependent folder are checked here and then erased, so that all the rest can be compared
    // with one fixed JSON text.
    EXPECT_EQ(answer["commands"].size(), 44U);
    EXPECT_EQ(answer["defaultLocation"], (home / "Vendarilo").string());
    answer.erase("commands");
    answer.erase("defaultLocation");
    EXPECT_EQ(answer, json(R"({"platform": "macos", "version": "0.5.7", "computerName": "Stand-in Mac",
        "mount": "unmounted", "mountError": null, "location": null, "autostart": false, "crashReports": true,
        "hasToken": false, "deviceId": null})"));
}

TEST_F(ShellCommands, DescribeAComputerThatWillNotTell) {
    sign_in();
    keychain.locked = true;
    put_file(home / ".stand-ins/computer-name", " \n");
    // A locked keychain does not read as signed out, and a name of nothing but white space gives
    // way to the general one.
    EXPECT_EQ(info("hasToken"), true);
    EXPECT_EQ(info("computerName"), "This computer");

    // The name is asked for again only once a minute has passed.
    put_file(home / ".stand-ins/computer-name", " Ann\xff\n");
    clock.advance(59s);
    EXPECT_EQ(info("computerName"), "This computer");
    clock.advance(1s);
    // The name is trimmed, and its byte that is not UTF-8 becomes U+FFFD.
    EXPECT_EQ(info("computerName"), "Ann\uFFFD");

    // With no tool to ask for the name and no HOME, both answers fall back; the default location
    // then starts at the root.
    app.config.tools_folder = home / "no-tools";
    app.launch.environment.erase("HOME");
    clock.advance(60s);
    EXPECT_EQ(info("computerName"), "This computer");
    EXPECT_EQ(info("defaultLocation"), "/Vendarilo");
}

TEST_F(ShellCommands, DescribeTheSignInAskingTheKeychainOnceAMinuteOrWhenTheAccountChanges) {
    sign_in();
    // Loads made while signing in do not count, so the one load below serves all three questions.
    keychain.loads = 0;
    for (int time = 0; time < 3; ++time) EXPECT_EQ(info("hasToken"), true);
    EXPECT_EQ(keychain.loads, 1);

    // The keychain changes behind the shell's back here, so the old answer stands for 59 seconds
    // and is corrected at 60.
    keychain.secrets.lock()->clear();
    clock.advance(59s);
    EXPECT_EQ(info("hasToken"), true);
    clock.advance(1s);
    EXPECT_EQ(info("hasToken"), false);

    // No time passes from here on: storing a token and signing out must show at once, within the
    // same minute.
    EXPECT_EQ(save_token("bob@example.com", "dev_bob", "1"), "(succeeded)");
    EXPECT_EQ(info("hasToken"), true);
    must(invoke("sign_out_device"));
    EXPECT_EQ(info("hasToken"), false);
}

TEST_F(ShellCommands, RefuseABadSignInAndStoreNothing) {
    // Control characters are refused, U+0085 among them, and so are 321 characters, one over the
    // limit.
    const std::vector<std::string> emails{"", " ", "a:b@c", "a\tb@c", "a\u0085b@c", std::string(321, 'a')};
    for (const auto& email : emails) {
        // The token and the id are bad as well, so the message shows that the email is judged
        // first. The token comes before the id in the same way below.
        EXPECT_EQ(save_token(email, "bad", "_"), "The email for this computer is not valid.") << email;
    }
    // The last one has 4 + 197 = 201 characters, one too many.
    const std::vector<std::string> tokens{"dev", "abc_1", " dev_1", "dev_ 1", "dev_ä", "dev_" + std::string(197, 'x')};
    for (const auto& token : tokens)
        EXPECT_EQ(save_token("a@b", token, "_"), "The device token is not valid.") << token;
    for (const auto& id : std::vector<std::string>{"", "a_b", " a", std::string(65, 'a')}) {
        EXPECT_EQ(save_token("a@b", "dev_", id), "The device id for this computer is not valid.") << id;
    }

    EXPECT_THAT(keychain.secrets.copy(), testing::IsEmpty());
    EXPECT_EQ(load_settings(app), Settings());
}

TEST_F(ShellCommands, StoreTheLongestSignIn) {
    // Each part has its greatest length: 320 for the email, 4 + 196 = 200 for the token and 64 for
    // the id. The email's limit applies after trimming, since the space and the newline added
    // below would exceed it.
    const SignIn longest{std::string(320, 'a'), "dev_" + std::string(196, '~')};

    EXPECT_EQ(save_token(" " + longest.email + "\n", longest.token, std::string(64, '-')), "(succeeded)");

    EXPECT_EQ(must(stored_sign_in(app)), longest);
    EXPECT_EQ(info("deviceId"), std::string(64, '-'));
}

TEST_F(ShellCommands, SignOutOnlyWhenTheTokenCanBeRemoved) {
    sign_in();
    must(invoke("set_autostart", {{"on", true}}));

    // When the token cannot be removed, the settings must stay as they were, so that signing out
    // can be tried again as a whole.
    keychain.locked = true;
    EXPECT_EQ(
        failure_of(invoke("sign_out_device")),
        "Could not remove the sign-in from this computer. Make sure that your keychain is unlocked, then try again. "
        "The drive stays stopped until then.");
    EXPECT_EQ(info("autostart"), true);
    EXPECT_FALSE(load_settings(app).dismounted);

    keychain.locked = false;
    EXPECT_EQ(must(invoke("sign_out_device")), nullptr);
    EXPECT_THAT(keychain.secrets.copy(), testing::IsEmpty());
    EXPECT_EQ(info("autostart"), false);
    // The device id outlives the sign-out.
    EXPECT_EQ(load_settings(app), (Settings{.dismounted = true, .autostart = false, .device_id = "device-1"}));
}

TEST_F(ShellCommands, ChangeTheSwitchesOrSayWhyNot) {
    must(invoke("set_autostart", {{"on", false}}));
    must(invoke("set_crash_reports", {{"on", false}}));
    const Settings both_off{.autostart = false, .crash_reports = false};
    EXPECT_EQ(load_settings(app), both_off);

    // With a file where the folder belongs, the login item cannot be written, and the saved
    // setting must not claim that it was.
    put_file(home / "Library/LaunchAgents", "a file in the folder's place");
    EXPECT_EQ(failure_of(invoke("set_autostart", {{"on", true}})), "Could not change the start-at-login setting.");
    {
        // The inner scope ends the unreadable state before the settings are loaded again below.
        const UnreadableFile unreadable(config_dir(app) / "settings.json");
        EXPECT_EQ(failure_of(invoke("set_crash_reports", {{"on", true}})),
                  "Could not save the settings on this computer.");
    }
    EXPECT_EQ(load_settings(app), both_off);
}

TEST_F(ShellCommands, AnswerTheChosenFolderOrNone) {
    // Closing the chooser without a choice is an answer with a null path, not a failure.
    EXPECT_EQ(must(invoke("choose_location")), json(R"({"kind": "folder", "path": null})"));

    dialogs.choice.exchange("/Volumes/a\xff");
    // Music did not exist for the first chooser, which therefore opened in the home folder.
    must(create_folders(home / "Music"));
    EXPECT_EQ(must(invoke("choose_location")), json(R"({"kind": "folder", "path": "/Volumes/a\ufffd"})"));
    EXPECT_THAT(dialogs.chooser_starts.copy(), testing::ElementsAre(home.path(), home / "Music"))
        << "a chooser opens where the person keeps music, not in the working folder";
}

}  // namespace
}  // namespace vendarilo::test
