/*
 * Runs the shell's drive commands and its handling of rejected tokens against a scripted program
 * that stands in for the real one. The fixture signs Ann in, turns the login item on and puts a
 * file in her cache, so each test can see whether a sign-out removed them or left them alone.
 * Commands that wait for the drive go through `call`, which moves the test's clock meanwhile.
 * Results are read from desktop_info, the settings, the keychain, the tray and the program's
 * processes.
 */
#include "account/login_item.hpp"
#include "account/sign_in.hpp"
#include "base/files.hpp"
#include "drive/cache.hpp"
#include "shell/sign_out.hpp"
#include "tests/drive/support/scripted_program.hpp"
#include "tests/shell/shell_computer.hpp"

namespace vendarilo::test {
namespace {

using testing::Contains;
using testing::IsEmpty;
using testing::SizeIs;

/// Ann's computer, signed in, with something in her drive's cache.
class ShellDrive : public testing::Test, public ShellComputer {
protected:
    ShellDrive() {
        sign_in();
        must(set_login_item_enabled(app, true));
        put_file(cached, "");
    }

    // The base classes are built before these members, so the initialisers can use home and app,
    // and the constructor's body finds `cached` ready.
    ScriptedProgram program{*this};
    Path location = home / "Vendarilo";
    Path cached = drive::account_cache_dir(drive::vfs_root(app), "ann@example.com") / "file";

    void mount_drive() {
        shell.drive.start(location);
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_EQ(program.settle(shell.drive).kind, drive::MountState::Mounted);
    }

    /// Calls a command that waits for the drive.
    std::string call(const std::string& command, const Json& arguments = Json::object()) {
        // The command blocks this thread, so another one moves the clock until the answer is
        // there. The guard stops that thread and waits for it on every way out, an exception
        // included, because it refers to `answered`, which lives on this stack.
        std::atomic<bool> answered = false;
        const auto time = in_background([&] { program.let_time_pass_until([&] { return answered.load(); }); });
        const ScopeExit stop_time([&] {
            answered = true;
            time.wait();
        });
        return failure_of(invoke(command, arguments));
    }

    std::string mount_at(const std::string& folder) { return call("mount", {{"location", folder}}); }

    std::string save_token(const std::string& token) {
        return call("save_device_token", {{"email", "ann@example.com"}, {"token", token}, {"id", "device-1"}});
    }

    // Gives the state and its error as one JSON array, such as ["mounted",null].
    std::string drive_info() {
        const auto info = must(invoke("desktop_info"));
        return json_text(Json{member(info, "mount"), member(info, "mountError")});
    }

    /// The service's rejection of a drive that was never started, which is generation 0.
    void reject(const std::optional<std::string>& token) { signed_out(shell, 0, token); }
};

TEST_F(ShellDrive, TheWindowIsNotHeldUpWhileTheFolderOpens) {
    mount_drive();
    const auto opener = home / "bin/open";
    // The script runs until a file with its own name plus ".go" appears.
    put_script(opener, R"(while [ ! -e "$0.go" ]; do sleep 0.01; done)");
    std::atomic<bool> returned = false;
    // The result of the wait is ignored on purpose: the script is released either way, so the test
    // cannot hang on it.
    const auto release = in_background([&] {
        std::ignore = eventually([&] { return returned.load(); });
        put_file(opener.native() + ".go", "");
    });

    channel.receive({"caller-open", app.config.service_origin + "/app", 1, "open_folder", "{}"}, shell.router);
    returned = true;
    EXPECT_FALSE(path_exists(opener.native() + ".go")) << "the opener was waited for";
    // The answer reaches the window only while the loop runs.
    EXPECT_TRUE(loop.run_until([&] { return window.delivered.contains("caller-open"); }));
    release.wait();
}

TEST_F(ShellDrive, MountStoresTheTrimmedFolderAndAnswersOnceItIsThere) {
    // This stores `dismounted`, so that the check below shows that mounting clears it.
    must(invoke("dismount"));
    location = home / "Music/My Drive";

    EXPECT_EQ(mount_at(" " + location.native() + "\n"), "(succeeded)");
    EXPECT_EQ(drive_info(), R"(["mounted",null])");
    EXPECT_EQ(load_settings(app).location, location);
    EXPECT_FALSE(load_settings(app).dismounted);

    must(invoke("open_folder"));
    EXPECT_THAT(tool_calls("open"), testing::ElementsAre(location.native()));

    // The folder already in use is accepted again, and the program starts anew: two processes for
    // two mounts.
    EXPECT_EQ(mount_at(location), "(succeeded)");
    EXPECT_THAT(program.processes(), SizeIs(2));

    EXPECT_EQ(call("dismount"), "(succeeded)");
    EXPECT_EQ(drive_info(), R"(["unmounted",null])");
    EXPECT_TRUE(load_settings(app).dismounted);
}

TEST_F(ShellDrive, ARefusedMountLeavesTheDriveAndTheSettingsAlone) {
    mount_drive();
    put_file(home / "Music/Song.als", "song");
    const auto settings = load_settings(app);
    const auto at = [&](const char* name) { return (home / name).native(); };

    // The cases fail in turn on a relative path, a file, a folder that is not empty and a missing
    // sign-in. None of them may stop the running drive or change the settings, which the last
    // three checks confirm.
    EXPECT_EQ(mount_at("Music"), "Music is not a valid location.");
    EXPECT_EQ(mount_at(at("Music/Song.als")), at("Music/Song.als") + " is not a valid location.");
    for (const auto& folder : {at("Music"), at("Vendarilo/")}) {
        EXPECT_EQ(mount_at(folder), "The folder " + folder + " is not empty. Choose an empty folder.");
    }
    // "Empty" passes the checks on the folder, so the missing sign-in is what refuses it.
    keychain.secrets.lock()->clear();
    EXPECT_EQ(mount_at(at("Empty")), "This computer was signed out. Sign in again.");

    EXPECT_EQ(load_settings(app), settings);
    EXPECT_EQ(shell.drive.active_location(), location);
    EXPECT_THAT(program.processes(), SizeIs(1));
}

TEST_F(ShellDrive, MountSaysWhyTheDriveDidNotCome) {
    // An unreachable service leaves the state at "mounting", as the drive goes on trying; a
    // rejected token ends in "error".
    program.will("log 'dial tcp'");
    EXPECT_EQ(mount_at(location), "Cannot reach Vendarilo. Retrying.");
    EXPECT_EQ(drive_info(), R"(["mounting","Cannot reach Vendarilo. Retrying."])");

    program.will("log '401 Unauthorized'");
    EXPECT_EQ(mount_at(location), "This computer was signed out. Sign in again.");
    EXPECT_EQ(drive_info(), R"(["error","This computer was signed out. Sign in again."])");
}

TEST_F(ShellDrive, MountGivesUpWaitingAfterFortyFiveSeconds) {
    // This program never brings the drive up. The test uses `invoke` and not `call`, so that
    // exactly 45 seconds pass on the clock and no more. They pass on another thread because the
    // command blocks this one.
    put_script(program.path(), "exec sleep 300");
    auto limit = in_background([&] { clock.elapse(45s); });
    EXPECT_EQ(failure_of(invoke("mount", {{"location", location.native()}})), "The drive did not start. Try again.");
}

TEST_F(ShellDrive, OnlyANewTokenRestartsARunningDrive) {
    mount_drive();
    // This is the token already in use, so the running process must survive.
    EXPECT_EQ(save_token("dev_ann"), "(succeeded)");
    EXPECT_EQ(drive_info(), R"(["mounted",null])");
    EXPECT_FALSE(has_exited(program.processes().front()));

    EXPECT_EQ(save_token("dev_new"), "(succeeded)");
    // The second run's remote must carry the new token, which reads in capitals here.
    program.await_run(2);
    EXPECT_THAT(program.remote(), Contains("pass = DEV_NEW"));
}

TEST_F(ShellDrive, SigningOutStopsTheDriveAndRemovesItsCache) {
    mount_drive();
    EXPECT_EQ(call("sign_out_device"), "(succeeded)");

    EXPECT_TRUE(has_exited(program.processes().front()));
    EXPECT_FALSE(path_exists(cached));
    EXPECT_THAT(tray.lines(), Contains("(Signed out)"));
}

TEST_F(ShellDrive, ARejectedTokenSignsOutUntilThePageStoresAnother) {
    // The rejected token is the stored one, so the whole sign-in goes: token, cache and login
    // item, and the window returns to setup.
    reject("dev_ann");

    EXPECT_THAT(keychain.secrets.copy(), IsEmpty());
    EXPECT_FALSE(path_exists(cached));
    EXPECT_FALSE(must(login_item_enabled(app)));
    EXPECT_EQ(next_page(), "/desktop/setup");
    EXPECT_THAT(tray.lines(), Contains("(Signed out)"));

    EXPECT_EQ(save_token("dev_new"), "(succeeded)");
    // Storing a new token ends the signed-out state but does not mount the drive by itself.
    EXPECT_EQ(drive_info(), R"(["unmounted",null])");
    EXPECT_THAT(tray.lines(), Contains("(Not mounted)"));
}

TEST_F(ShellDrive, ATokenThatWasStoredMeanwhileSurvivesAndIsTried) {
    // The keychain now holds a newer token than the rejected one. The rejection is out of date, so
    // nothing is removed and the drive starts with dev_new.
    sign_in("ann@example.com", "dev_new");
    reject("dev_ann");

    program.await_run(1);
    EXPECT_THAT(program.remote(), Contains("pass = DEV_NEW"));
    EXPECT_TRUE(path_exists(cached));
    EXPECT_TRUE(must(login_item_enabled(app)));
    EXPECT_EQ(next_page(), "(not on the check page)");
}

TEST_F(ShellDrive, ATokenThatIsKeptDoesNotUndoADismountUnderWay) {
    sign_in("ann@example.com", "dev_new");
    // Holding this lock stands for a dismount in progress. The setting is saved before the lock is
    // released, so a rejection that waits for the lock must read the settings after it has it.
    // Reading them earlier could start a drive that the user has just stopped.
    std::unique_lock dismounting(shell.drive.ACTIONS);
    auto judged = in_background([&] { reject("dev_ann"); });
    must(update_settings(app, [](Settings& settings) { settings.dismounted = true; }));
    dismounting.unlock();
    judged.get();

    EXPECT_EQ(shell.drive.state().kind, drive::MountState::SignedOut);
    EXPECT_EQ(must(stored_sign_in(app)), (SignIn{"ann@example.com", "dev_new"}));
}

TEST_F(ShellDrive, NoSignInIsForgottenOnADoubtOrForAStartThatIsOver) {
    // With `dismounted` set, keeping the sign-in does not start the drive.
    must(update_settings(app, [](Settings& settings) { settings.dismounted = true; }));
    // Three rejections that must not sign out: one names no token, one comes while the keychain
    // cannot be read, and the last names the stored token but generation 0, after the others have
    // been handled.
    reject(std::nullopt);
    keychain.locked = true;
    signed_out(shell, 1, "dev_ann");
    keychain.locked = false;
    reject("dev_ann");

    EXPECT_EQ(must(stored_sign_in(app)), (SignIn{"ann@example.com", "dev_ann"}));
    EXPECT_TRUE(path_exists(cached));
    EXPECT_FALSE(shell.drive.state().is_active());
    EXPECT_EQ(next_page(), "(not on the check page)");
}

}  // namespace
}  // namespace vendarilo::test
