/*
 * Checks how the bundled script gets into Ableton's User Library, by the user's command or by the
 * refresh of an outdated copy. The fixture lays out an app bundle and a library below a temporary
 * home, and the tests compare the folders left behind. Throughout, the user's config.json has to
 * survive, and a failed install must leave the earlier script whole.
 */
#include "account/settings.hpp"
#include "base/files.hpp"
#include "collab/live_script/script_commands.hpp"
#include "collab/live_script/script_folders.hpp"
#include "tests/support/computer.hpp"

namespace vendarilo::test {
namespace {

using namespace collab;
using testing::ElementsAre;
using testing::StartsWith;

class ScriptInstall : public testing::Test {
protected:
    ScriptInstall() {
        // The bundled script is looked up relative to the executable, so this path has to lie in
        // the same bundle as `bundled`.
        app.launch.executable = computer.home / "Vendarilo.app/Contents/MacOS/vendarilo";
        // 0.5.10 is newer than 0.5.9 by number but sorts before it as text, so a comparison of
        // plain strings would fail the refresh test.
        put_script_folder(bundled, "0.5.10");
        must(create_folders(library));
    }

    static void put_script_folder(const Path& folder, const std::string& version) {
        put_file(folder / "__init__.py", "");
        put_file(folder / "protocol.py", fmt::format("SCRIPT_VERSION = '{}'\n", version));
    }

    void put_installed(const std::string& version) {
        put_script_folder(installed, version);
        // Other text than the "ours" in the bundle, so a test can tell whose config was kept.
        put_file(installed / "config.json", "mine");
    }

    Result<Json> install(const std::optional<std::string>& folder = {}, bool choose = false) {
        return as_page_json(live_script::install_live_script(collab, folder, choose));
    }

    Computer computer;
    App& app = computer.app;
    Collab& collab = computer.own<Collab>(app);
    Path bundled = computer.home / "Vendarilo.app/Contents/Resources/live-script/Vendarilo";
    Path library = computer.home / "Music/Ableton/User Library";
    Path installed = library / "Remote Scripts/Vendarilo";
};

TEST_F(ScriptInstall, ReadsTheFirstPlainAssignmentOfTheVersion) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"  SCRIPT_VERSION=\"0.6\" # it's new\r\nSCRIPT_VERSION = '9'", "0.6"},
        {"SCRIPT_VERSION: str = '1'\nSCRIPT_VERSION = 'open\nSCRIPT_VERSION = ''", ""},
        {"SCRIPT_VERSION = 5", std::nullopt},
    };
    for (const auto& [source, version] : cases) {
        put_file(bundled / "protocol.py", source);
        EXPECT_EQ(live_script::version_of(bundled), version) << source;
    }
}

TEST_F(ScriptInstall, ReplacesEverythingButTheUsersConfig) {
    // Of these, only lib/a.py is copied with its content. Compiled files and a config.json at any
    // depth stay behind in the bundle.
    for (const auto* const name : {"config.json", "lib/config.json", "lib/a.py", "lib/a.pyc", "lib/__pycache__/a"}) {
        put_file(bundled / name, "ours");
    }
    put_installed("0.5.1");
    put_file(installed / "retired.py", "");
    // The old test script is recognised by its exact spelling: this folder goes, while the one in
    // lower case below stays.
    put_file(library / "Remote Scripts/Venda_Rilo/__init__.py", "");
    put_file(library / "Remote Scripts/venda_rilo/__init__.py", "");
    EXPECT_TRUE(live_script::live_script_status(collab).old_test_script);

    EXPECT_EQ(must(install()), json(R"({"installed": true})"));

    EXPECT_THAT(files_below(library / "Remote Scripts"),
                ElementsAre("Vendarilo/__init__.py", "Vendarilo/config.json", "Vendarilo/lib/a.py",
                            "Vendarilo/protocol.py", "venda_rilo/__init__.py"));
    EXPECT_EQ(content_of(installed / "config.json"), "mine");
    EXPECT_EQ(
        json_text(live_script::live_script_status(collab)),
        fmt::format(R"({{"installed":true,"installedVersion":"0.5.10","bundledVersion":"0.5.10","connected":false,)"
                    R"("connectedVersion":null,"userLibrary":"{}","oldTestScript":false}})",
                    library.native()));
}

TEST_F(ScriptInstall, TheStatusNamesAScriptsVersionOnlyWhileItIsConnected) {
    for (const bool connected : {true, false}) {
        // Both rounds pass a script version, so the null in the second comes from the lost
        // connection alone.
        const auto status =
            live_script::status(app, bundled, library, {.connected = connected, .script_version = "0.6"});
        EXPECT_EQ(as_json(status.connected_version), connected ? Json("0.6") : Json());
    }
}

TEST_F(ScriptInstall, AFailureLeavesTheInstalledScriptAndItsConfig) {
    put_installed("0.5.1");
    {
        // Keeping the config is the first step that can fail here. Each block ends its obstacle
        // before the next begins, and the bundle is removed last because it does not come back.
        const UnreadableFile config(installed / "config.json");
        EXPECT_THAT(failure_of(install()), StartsWith("Could not keep config.json: "));
    }
    {
        const UnreadableFile source(bundled / "protocol.py");
        EXPECT_THAT(failure_of(install()), StartsWith("Could not copy "));
    }
    must(remove_tree(bundled));
    EXPECT_EQ(failure_of(install()), "The Vendarilo script is missing from this app. Reinstall Vendarilo.");

    EXPECT_EQ(live_script::version_of(installed), "0.5.1");
    EXPECT_EQ(content_of(installed / "config.json"), "mine");
    // Nothing but the installed folder may remain, so a failed attempt also has to clear away its
    // half-made copy.
    EXPECT_THAT(must(folder_items(library / "Remote Scripts")), ElementsAre(installed));
}

TEST_F(ScriptInstall, TheRefreshOnlyReplacesWhatIsOutdated) {
    // A refresh is no first install: where there is no script, it reports false.
    EXPECT_FALSE(must(live_script::refresh(bundled, library))) << "nothing was installed";
    for (const auto& [version, outdated] :
         {std::pair{"0.5.9", true}, {"0.5.10.0", false}, {"0.6", false}, {"", true}}) {
        put_installed(version);
        EXPECT_EQ(must(live_script::refresh(bundled, library)), outdated) << version;
        EXPECT_EQ(live_script::version_of(installed), outdated ? "0.5.10" : version);
        EXPECT_EQ(content_of(installed / "config.json"), "mine");
    }
}

TEST_F(ScriptInstall, TheStartReplacesOldTestScriptsButFollowsNoLink) {
    const auto preferences = computer.home / "Library/Preferences/Ableton";
    put_file(library / "Remote Scripts/Venda_Rilo/__init__.py", "");
    put_file(preferences / "Live 12.1/User Remote Scripts/Venda_Rilo/__init__.py", "");
    put_file(preferences / "Live 11/User Remote Scripts/Other/__init__.py", "");
    // The link's target is relative, so it leads to the folder Other beside it. Removing the old
    // script must spare both the link and the files it leads to.
    std::filesystem::create_symlink("Other", preferences / "Live 11/User Remote Scripts/Venda_Rilo");

    live_script::refresh_live_script(collab);
    // Comes before the checks, so that they see what the refresh has left at its end.
    computer.stop();

    EXPECT_THAT(must(folder_items(library / "Remote Scripts")), ElementsAre(installed));
    EXPECT_THAT(files_below(preferences), ElementsAre("Live 11/User Remote Scripts/Other/__init__.py"));
    EXPECT_TRUE(path_exists(preferences / "Live 11/User Remote Scripts/Venda_Rilo"));
}

TEST_F(ScriptInstall, TheRefreshAndTheCommandTakeTurns) {
    // Which of the two goes first differs from run to run, so the race is tried 20 times. Version
    // 0.1 gives both of them a reason to replace the folder.
    for (int round = 0; round < 20; ++round) {
        put_installed("0.1");
        auto refreshed = computer.in_background([&] { live_script::refresh_installed(collab); });
        const auto answer = install();
        // Ends the background work before anything below can fail and leave the test.
        refreshed.get();

        must(answer);
        ASSERT_THAT(files_below(installed), ElementsAre("__init__.py", "config.json", "protocol.py"));
    }
}

TEST_F(ScriptInstall, AsksForTheUserLibraryAndRemembersOnlyARealOne) {
    const auto needs_folder = json(R"({"needsFolder": true})");
    // The folder's name is in lower case on purpose, as the name is accepted in any case.
    const auto elsewhere = computer.home / "Studio/user library";
    must(remove_tree(library));
    must(create_folders(elsewhere / "User Library 2"));

    EXPECT_EQ(must(install()), needs_folder);
    EXPECT_EQ(must(install(elsewhere, true)), needs_folder) << "the user cancelled";
    // One folder has a different name, one no longer exists, and one is a relative path.
    for (const auto& wrong : {elsewhere / "User Library 2", library, Path("User Library")}) {
        EXPECT_EQ(failure_of(install(wrong)), "Choose the folder named User Library in your Ableton folder.");
    }
    // Neither the cancelled dialog nor a refused folder may be remembered.
    EXPECT_EQ(load_settings(app).collab_user_library, std::nullopt);

    // Joining an empty name adds a trailing slash, which must not hide the folder's name. The
    // dialog's choice also wins over the folder passed to install().
    computer.dialogs.choice.exchange(elsewhere / "");
    must(install(library, true));
    EXPECT_TRUE(live_script::is_script(elsewhere / "Remote Scripts/Vendarilo"));
    // No folder is passed here, so the status can find the script only through the remembered
    // choice.
    EXPECT_TRUE(live_script::live_script_status(collab).installed);
}

}  // namespace
}  // namespace vendarilo::test
