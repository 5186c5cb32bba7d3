/*
 * Checks how settings are loaded and changed: what a change writes, what damaged and unreadable
 * files lead to, and that changes from two threads add up. Each test has its own fixture and
 * computer, and puts content straight into the file where it needs a certain state.
 */
#include "account/settings.hpp"

#include "host/folders.hpp"
#include "tests/support/computer.hpp"

namespace vendarilo::test {
namespace {

class SettingsFile : public testing::Test {
protected:
    // Comes first because the two members below are initialised from it.
    Computer computer;
    App& app = computer.app;
    Path file = computer.home / "Library/Application Support/com.vendarilo.desktop/settings.json";

    Result<> switch_reports_off() {
        return update_settings(app, [](Settings& settings) { settings.crash_reports = false; });
    }
};

TEST_F(SettingsFile, AChangeWritesExactlyTheTenKeysInOrder) {
    put_file(file, R"({"later": 1, "collab_merged_set_in_place": true, "location": "/Volumes/Bäume"})");
    must(switch_reports_off());

    // The unknown "later" is dropped, the two known keys keep their values, and the missing ones
    // are filled in.
    EXPECT_EQ(content_of(file), R"({
  "location": "/Volumes/Bäume",
  "dismounted": false,
  "autostart": true,
  "email": null,
  "device_id": null,
  "collab_merged_set_in_place": true,
  "collab_user_library": null,
  "live_autosave": false,
  "live_pointers": true,
  "crash_reports": false
})");
    // A save may leave no other file behind in the folder.
    EXPECT_THAT(files_below(config_dir(app)), testing::ElementsAre("settings.json"));
}

TEST_F(SettingsFile, ADamagedFileReadsAsTheDefaultsAndTheNextChangeReplacesIt) {
    // In order: null for a flag, a key given twice, text after the object, a byte that is not
    // UTF-8, no object, and nothing at all. Where there is an email, it would show if the file
    // were read in part.
    for (const auto* const damaged : {R"({"email": "a", "dismounted": null})", R"({"email": "a", "email": "b"})",
                                      R"({"email": "a"} x)", "{\"email\": \"\xff\"}", "[]", ""}) {
        put_file(file, damaged);
        EXPECT_EQ(load_settings(app), Settings{}) << damaged;
        must(switch_reports_off());
        EXPECT_EQ(load_settings(app), Settings{.crash_reports = false}) << damaged;
    }
}

TEST_F(SettingsFile, AFileThatCannotBeReadIsNeverOverwritten) {
    computer.sign_in("ann@example.com");
    {
        // The file is unreadable only within this block, so the check after it can see that the
        // address survived.
        const UnreadableFile unreadable(file);
        EXPECT_EQ(load_settings(app), Settings{});
        EXPECT_EQ(failure_of(switch_reports_off()), "Could not save the settings on this computer.");
    }
    EXPECT_EQ(load_settings(app).email, "ann@example.com");
}

TEST_F(SettingsFile, ChangesFromSeveralThreadsAreAllKept) {
    const auto append_marks = [&] {
        for (int round = 0; round < 50; ++round) {
            must(update_settings(app,
                                 [](Settings& settings) { settings.location = settings.location.value_or("") + "x"; }));
        }
    };
    auto other = computer.in_background(append_marks);
    append_marks();
    other.get();

    // Two threads with 50 rounds each make 100 marks. An update that overwrote another would leave
    // fewer.
    EXPECT_EQ(load_settings(app).location, std::string(100, 'x'));
}

}  // namespace
}  // namespace vendarilo::test
