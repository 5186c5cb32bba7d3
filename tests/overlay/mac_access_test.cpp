/*
 * Checks how the app asks macOS for the Accessibility permission, with the desktop and the command
 * line tools replaced by recorders. Asking by hand and the automatic prompt share one state:
 * whichever comes first clears the old entry and prompts, and a later ask opens System Settings
 * instead.
 */
#include "overlay/mac_access.hpp"

#include "tests/support/computer.hpp"

namespace vendarilo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class AccessibilityPermission : public testing::Test {
protected:
    AccessibilityPermission() { computer.desktop.state.lock()->trusted = false; }

    Computer computer;
    App& app = computer.app;

    int prompts() { return computer.desktop.state.lock()->trust_prompts; }

    std::vector<std::string> opened() {
        // System Settings is opened from a thread of the app, so its call is on record for certain
        // only after the join.
        app.threads.join_all();
        return computer.tool_calls("open");
    }
};

TEST_F(AccessibilityPermission, TheFirstAskPromptsAfreshAndTheNextOpensSystemSettings) {
    EXPECT_FALSE(overlay::access_status(app).granted);
    EXPECT_EQ(prompts(), 0);

    EXPECT_EQ(json_text(overlay::access_ask(app)), R"({"needed":true,"granted":false})");
    // The ask above has used up the one prompt, so this does nothing, as the count of 1 at the end
    // shows.
    overlay::prompt_once(app);
    EXPECT_THAT(opened(), IsEmpty());

    overlay::access_ask(app);
    EXPECT_THAT(opened(), ElementsAre("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"));
    EXPECT_THAT(computer.tool_calls("tccutil"), ElementsAre("reset\tAccessibility\tcom.vendarilo.desktop"));
    EXPECT_EQ(prompts(), 1);
}

TEST_F(AccessibilityPermission, AGrantedPermissionIsNeverReset) {
    computer.desktop.state.lock()->trusted = true;
    // Resetting here would take away a permission that the user has already given.
    overlay::prompt_once(app);
    EXPECT_TRUE(overlay::access_ask(app).granted);

    EXPECT_THAT(computer.tool_calls("tccutil"), IsEmpty());
    EXPECT_THAT(opened(), IsEmpty());
    EXPECT_EQ(prompts(), 0);
}

TEST_F(AccessibilityPermission, MissingToolsAreLoggedAndThePromptStillComes) {
    // Neither tool can be started from a folder that does not exist. The failed reset must not
    // hold back the prompt, and the prompt still counts as the first, so the ask after it goes on
    // to System Settings.
    app.config.tools_folder = computer.home / "no tools";
    testing::internal::CaptureStderr();
    overlay::prompt_once(app);
    overlay::access_ask(app);

    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vendarilo: could not clear the old Accessibility entry\n"
              "vendarilo: could not open System Settings: No such file or directory\n");
    EXPECT_EQ(prompts(), 1);
}

}  // namespace
}  // namespace vendarilo::test
