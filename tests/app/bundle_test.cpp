/*
 * Installs the application into a temporary home and runs it from there, to show that it finds its
 * helpers inside its own bundle and can replace that bundle by an update. The constructor installs
 * and points the computer at the installed program before any test starts it. Tests then either
 * read the bundle's files or ask the system by which path a helper was started.
 */
#include "base/files.hpp"
#include "host/config.hpp"
#include "standins/engine/toy_set.hpp"
#include "standins/service/drive.hpp"
#include "tests/app/harness/real_computer.hpp"
#include "tests/drive/support/real_drive.hpp"
#include "tests/support/build_folders.hpp"
#include "tests/support/signing_key.hpp"

namespace vendarilo::test {
namespace {

using testing::HasSubstr;

/// The application as it is shipped, far from the build's folder.
class Bundle : public testing::Test {
protected:
    Bundle() {
        ann.session.output_of("cmake", {"--install", program_folder().parent_path(), "--prefix", applications});
        ann.executable = contents / "MacOS/vendarilo";
        ann.sign_in();
    }

    /// The path by which the one process of that name was started.
    Path running(const std::string& program) const {
        // The kernel separates the arguments by null bytes, and the first is the path used to
        // start the program. at(0) throws if no such process runs.
        const auto command_line = content_of(fmt::format("/proc/{}/cmdline", ann.session.processes_of(program).at(0)));
        return split(command_line, '\0').front();
    }

    // The order of the members matters: the computer needs the service, and both paths are derived
    // from the computer's home.
    standin::Service service;
    RealComputer ann{service};
    Path applications = ann.home() / "Applications";
    Path contents = applications / "Vendarilo.app/Contents";
};

TEST_F(Bundle, HoldsWhatTheSystemAndTheApplicationLookFor) {
    const auto info = content_of(contents / "Info.plist");
    EXPECT_THAT(info, HasSubstr(fmt::format("<key>CFBundleIdentifier</key><string>{}</string>", bundle_identifier)));
    EXPECT_THAT(info, HasSubstr("<key>CFBundleURLSchemes</key><array><string>vendarilo</string></array>"));
    EXPECT_THAT(info, HasSubstr("<key>LSMinimumSystemVersion</key><string>13.0</string>"));
    EXPECT_TRUE(is_file(contents / "Resources/icon.icns"));

    ann.start();
    ann.page.await_path("/app");

    must(create_folders(ann.home() / "Music/Ableton/User Library"));
    EXPECT_EQ(must(ann.page.invoke("install_live_script")), json(R"({"installed": true})"));
    EXPECT_EQ(must(ann.page.invoke("live_script_status"))["installedVersion"], "0.5.1");

    const auto set = ann.home() / "Song Project/Song.als";
    // Creating a project needs a set on disk, and it is what brings the engine up for the check
    // below.
    must(standin::ToySet{.tracks = {{"Bass", "C G"}}}.write(set));
    must(ann.page.invoke("collab_create", {{"setPath", set}, {"name", "Song"}}));
    EXPECT_EQ(running("vendarilo-engine"), contents / "Resources/engine/vendarilo-engine");
}

TEST_F(Bundle, MountsTheDriveWithItsOwnProgram) {
    require_fuse();
    // A skip or a fatal failure inside a helper ends only that helper, so the test has to return
    // by itself.
    if (IsSkipped() || HasFailure()) return;
    ann.allow_mounting();
    const standin::Drive server(service, ann.home() / "server");
    ann.start();
    ann.page.await_path("/app");

    must(ann.page.invoke("mount", {{"location", ann.home() / "Vendarilo"}}));
    EXPECT_EQ(running("rclone"), contents / "MacOS/rclone");
    EXPECT_EQ(ann.quit().code, 0);
}

TEST_F(Bundle, IsReplacedByASignedUpdateWhichThenStarts) {
    const TempFolder release;
    // It reports only if it leads a process group of its own.
    put_script(release / "Vendarilo.app/Contents/MacOS/vendarilo",
               R"(kill -0 -$$ && echo "$0" >"$HOME/new-version-ran")");
    // The folder given with -C makes Vendarilo.app the top entry of the archive.
    ann.session.output_of("tar", {"-czf", release / "package", "-C", release.path(), "Vendarilo.app"});
    const auto package = content_of(release / "package");
    const SigningKey key;
    // The version is signed along with the package, so the text in the signature must match the
    // manifest's version.
    const Json manifest{{"version", "99.0.0"},
                        {"url", service.origin() + "/package"},
                        {"signature", key.sign(package, "version:99.0.0")}};
    service.route("GET", "/desktop/latest.json", [=](auto&) { return standin::json_response(manifest); });
    service.route("GET", "/package", [=](auto&) { return standin::Response{.body = package}; });
    // Has to be set before the start, and belongs to the key that signed the package.
    ann.config["update_key"] = key.update_key();
    ann.start();
    ann.page.await_path("/app");

    must(ann.page.invoke("check_for_updates"));
    ann.display.focus("Update Vendarilo");
    ann.display.screenshot("update");
    ann.display.answer_dialog("Update Vendarilo", "Return");

    // Accepting the update makes the old program end by itself.
    EXPECT_EQ(ann.await_exit().code, 0);
    // The script wrote the path it was started by, and echo added the line break. Equality means
    // that the new version took the old one's exact place.
    EXPECT_TRUE(
        eventually([&] { return content_of(ann.home() / "new-version-ran") == ann.executable.native() + "\n"; }));
    // Nothing is left beside the bundle, neither the old version nor a partly unpacked one.
    EXPECT_THAT(must(folder_items(applications)), testing::ElementsAre(applications / "Vendarilo.app"));
}

}  // namespace
}  // namespace vendarilo::test
