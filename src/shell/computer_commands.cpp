/*
 * Answers the page's questions about this computer and carries out its computer settings.
 * desktop_info gathers the stored settings, the drive's state and the system's login item into one
 * DesktopInfo, which goes to the page through json_fields. The two switches each change both a
 * stored setting and the running system, in an order that differs between them. The slow readings
 * live in one Readings object that the desktop_info handler owns.
 */
#include "account/login_item.hpp"
#include "account/settings.hpp"
#include "drive/actions.hpp"
#include "host/folders.hpp"
#include "shell/commands.hpp"
#include "shell/computer_name.hpp"
#include "shell/permissions.hpp"
#include "shell/sign_in_presence.hpp"

namespace vendarilo {
namespace {

// The names in json_fields are what the page reads, so renaming one there changes the page's side
// too; the C++ names are free.
struct DesktopInfo {
    std::string platform = "macos";
    std::string version;
    std::string computer_name;
    std::string mount;
    std::optional<std::string> mount_error;
    std::optional<std::string> location;
    std::string default_location;
    bool autostart = false;
    bool crash_reports = false;
    bool has_token = false;
    std::optional<std::string> device_id;
    std::vector<std::string> commands;

    static auto json_fields() {
        return fields(field("platform", &DesktopInfo::platform), field("version", &DesktopInfo::version),
                      field("computerName", &DesktopInfo::computer_name), field("mount", &DesktopInfo::mount),
                      field("mountError", &DesktopInfo::mount_error), field("location", &DesktopInfo::location),
                      field("defaultLocation", &DesktopInfo::default_location),
                      field("autostart", &DesktopInfo::autostart), field("crashReports", &DesktopInfo::crash_reports),
                      field("hasToken", &DesktopInfo::has_token), field("deviceId", &DesktopInfo::device_id),
                      field("commands", &DesktopInfo::commands));
    }
};

// The path stays empty when the dialog yields no folder.
struct LocationChoice {
    std::string kind = "folder";
    std::optional<Path> path;

    static auto json_fields() {
        return fields(field("kind", &LocationChoice::kind), field("path", &LocationChoice::path));
    }
};

// Any kind beyond the three tested comes out as "error", so a new kind of state would show as one
// until it gets a word here.
std::string mount_word(const drive::MountState& state) {
    if (state.kind == drive::MountState::Unmounted) return "unmounted";
    if (state.kind == drive::MountState::Connecting) return "mounting";
    return state.kind == drive::MountState::Mounted ? "mounted" : "error";
}

/// What the computer tells slowly, kept for a while.
struct Readings {
    explicit Readings(App& app) : computer_name(app), sign_in(app) {}

    ComputerName computer_name;
    SignInPresence sign_in;
};

// The settings and the drive's state are each read once per call, so that mount and mount_error,
// for example, describe the same moment.
DesktopInfo desktop_info(Shell& shell, Readings& readings) {
    auto& app = shell.app;
    const auto settings = load_settings(app);
    const auto drive = shell.drive.state();
    // The platform is left out and keeps its default. The autostart value comes from the system's
    // login item, not from the stored setting, and counts as off when it cannot be read.
    return {
        .version = app.config.version,
        .computer_name = readings.computer_name.get(),
        .mount = mount_word(drive),
        .mount_error = drive.error_message(),
        .location = settings.location,
        .default_location = drive::default_location(app),
        .autostart = login_item_enabled(app).value_or(false),
        .crash_reports = settings.crash_reports,
        .has_token = readings.sign_in.get(settings.email),
        .device_id = settings.device_id,
        .commands = page_commands(),
    };
}

LocationChoice choose_location(App& app) {
    return {.path = app.dialogs.choose_folder("Choose an empty folder", chooser_start(app))};
}

// The login item goes first: when the system refuses, the stored setting stays as it was. The
// stored value matters later, since match_login_item sets the item by it at a signed-in start.
Result<> set_autostart(App& app, bool on) {
    if (!set_login_item_enabled(app, on)) return fail("Could not change the start-at-login setting.");
    return update_settings(app, [&](Settings& settings) { settings.autostart = on; });
}

// Stored first, so that a failed save leaves the running reports as they were and the page gets
// the error.
Result<> set_crash_reports(Shell& shell, bool on) {
    TRY(update_settings(shell.app, [&](Settings& settings) { settings.crash_reports = on; }));
    shell.monitoring.set_enabled(on);
    return {};
}

}  // namespace

// The Readings are made once, here, and live as long as the handler; made anew at each call, they
// would keep nothing between calls.
void add_computer_commands(Shell& shell) {
    auto& router = shell.router;
    router.sync("desktop_info",
                [&, readings = std::make_shared<Readings>(shell.app)] { return desktop_info(shell, *readings); });
    router.async("choose_location", [&] { return choose_location(shell.app); });
    router.sync("set_autostart", takes(flag_argument("on")), [&](bool on) { return set_autostart(shell.app, on); });
    router.sync("check_for_updates", [&] { shell.updater.check_now(); });
    router.sync("set_crash_reports", takes(flag_argument("on")), [&](bool on) { return set_crash_reports(shell, on); });
}

}  // namespace vendarilo
