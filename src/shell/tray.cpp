/*
 * Builds the tray menu from a snapshot of the drive, the sign-in and the two notices, and carries
 * out the item that is chosen. A refresh only posts `apply` to the platform's loop; the state is
 * read there, so a refresh that runs late still shows the newest state. The item ids tie
 * `menu_for` to `act_on` and must change in both.
 */
#include "shell/tray.hpp"

#include "account/sign_in.hpp"
#include "drive/actions.hpp"
#include "shell/lifecycle.hpp"
#include "shell/shell.hpp"
#include "shell/window.hpp"

namespace vendarilo {
namespace {

struct Shown {
    drive::MountState drive;
    bool signed_in = false;
    std::optional<std::string> limit_notice;
    std::optional<std::string> collab_notice;
};

std::vector<TrayItem> menu_for(const Shown& shown) {
    const bool mounted = shown.drive.kind == drive::MountState::Mounted;
    std::vector<TrayItem> menu{
        {"status", shown.drive.tray_status(shown.signed_in), false},
        {"collab", shown.collab_notice.value_or("Shared projects are up to date"), shown.collab_notice.has_value()},
        {.id = "open_folder", .text = "Open Vendarilo folder", .enabled = mounted, .follows_separator = true},
        {"open_inbox", "Open Inbox", mounted},
        {"open_app", "Open Vendarilo"},
        {"toggle_mount", shown.drive.is_active() ? "Dismount" : "Mount"},
        {.id = "settings", .text = "Settings", .follows_separator = true},
        {"check_updates", "Check for updates…"},
        {"quit", "Quit"},
    };
    // Index 1 is just below the drive's status. Without a limit notice this row is absent, whereas
    // the collab row stays, disabled and with a default text.
    if (shown.limit_notice) menu.insert(menu.begin() + 1, {"limit", *shown.limit_notice});
    return menu;
}

/// Off the main thread, since a drive that is out of reach keeps the file browser waiting.
void open_folder(Shell& shell, std::optional<std::string_view> sub) {
    // The thread keeps the view `sub` after this call has returned, so it must point to text that
    // stays alive, as the literal "Inbox" does.
    shell.app.threads.spawn("opening the drive",
                            [&shell, sub] { std::ignore = open_mounted_folder(shell.drive, sub); });
}

// An id without a branch, such as "status", does nothing.
void act_on(Shell& shell, std::string_view id) {
    if (id == "limit" || id == "collab" || id == "open_app") open_app(shell);
    if (id == "open_folder") open_folder(shell, std::nullopt);
    if (id == "open_inbox") open_folder(shell, "Inbox");
    if (id == "toggle_mount") shell.app.threads.spawn("the mount toggle", [&shell] { toggle_mount(shell.drive); });
    if (id == "settings") open_settings(shell);
    if (id == "check_updates") shell.updater.check_now();
    if (id == "quit") quit(shell);
}

}  // namespace

Result<> Tray::build() {
    const TrayIcon::Handlers handlers{
        .clicked = [this] { show_main(shell_); },
        .item_chosen = [this](const std::string& id) { act_on(shell_, id); },
    };
    // The icon comes before the first menu; if it cannot be created, no refresh is posted.
    TRY(shell_.platform.tray_icon.create("Vendarilo", handlers));
    refresh();
    return {};
}

void Tray::refresh() {
    shell_.platform.loop.post([this] { apply(); });
}

void Tray::set_notice(Notice& stored, const std::optional<std::string>& notice) {
    // The exchange stores the new notice and gives back the old one in a single step, so repeating
    // the same notice posts nothing.
    if (stored.exchange(notice) != notice) refresh();
}

void Tray::apply() {
    shell_.platform.tray_icon.set_menu(
        menu_for({shell_.drive.state(), counts_as_signed_in(shell_.app), LIMIT_NOTICE.copy(), COLLAB_NOTICE.copy()}));
}

}  // namespace vendarilo
