#include "drive/rclone/location.hpp"

#include "tests/support/expect.hpp"
#include "tests/support/temp_folder.hpp"

namespace vendarilo::test {
namespace {

std::string verdict(const Result<void, drive::rclone::LocationError>& checked) {
    return checked ? "accepted" : checked.error().user_message();
}

TEST(DriveLocation, IsAnAbsoluteFolderThatIsMissingOrEmpty) {
    const TempFolder home;
    put_file(home / "seen/.DS_Store", "");
    put_file(home / "used/.hidden", "");
    const auto at = [&](const char* name) { return (home / name).native(); };

    const std::vector<std::pair<std::string, std::string>> cases{
        {at("missing/deeper"), "accepted"},
        {" " + at("seen\n"), "accepted"},
        {at("used "), "The folder " + at("used") + " is not empty. Choose an empty folder."},
        {at("used/.hidden"), at("used/.hidden") + " is not a valid location."},
        {"/", "/ is not a valid location."},
        {"~/Drive", "~/Drive is not a valid location."},
        {"X:", "X: is not a valid location."},
        {" \t", "Choose a location for the drive."}};
    for (const auto& [location, expected] : cases)
        EXPECT_EQ(verdict(drive::rclone::validate_location(location)), expected);
    EXPECT_THAT(files_below(home.path()), testing::ElementsAre("seen/.DS_Store", "used/.hidden"));
}

TEST(DriveLocation, OrAFreeDriveLetter) {
    struct OnlyC final : drive::rclone::LocationProbe {
        drive::rclone::PathState path_state(const Path& /*path*/) const override {
            return drive::rclone::PathState::Missing;
        }
        bool letter_in_use(char letter) const override { return letter == 'C'; }
    };
    const std::vector<std::pair<std::string, std::string>> cases{
        {" v: ", "accepted"},
        {"c:", "Drive letter C: is in use. Choose another letter."},
        {"v:\\", "v:\\ is not a valid location."},
        {"1:", "1: is not a valid location."},
        {" ", "Choose a location for the drive."}};
    for (const auto& [location, expected] : cases) {
        EXPECT_EQ(
            verdict(drive::rclone::validate_location(drive::rclone::LocationForm::DriveLetter, location, OnlyC())),
            expected);
    }
}

}  // namespace
}  // namespace vendarilo::test
