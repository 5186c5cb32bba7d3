/*
 * Looks for a newer release on background threads and takes it through download, consent and
 * installation. Periodic and manual checks meet in run_check, where CHECKING lets one of them in
 * at a time. From there check decides whether there is anything to say, and offer leads a release
 * through its dialogs to install. SESSION keeps the version last reported as not installable, so
 * that periodic checks stop raising it.
 */
#include "shell/updater/updater.hpp"

#include "base/scope_exit.hpp"
#include "shell/updater/install.hpp"

namespace vendarilo::updater {
namespace {

using enum MessageDialog::Kind;

constexpr Duration first_check_after = 60s;
constexpr Duration between_checks = 6h;
constexpr const char* dialog_title = "Update Vendarilo";

MessageDialog ready_to_install(const Release& release) {
    return {
        .title = dialog_title,
        .text =
            fmt::format("Vendarilo {} is ready to install. The drive disconnects for a moment while the app restarts.",
                        release.version),
        .confirm_label = "Restart now",
        .cancel_label = "Later",
    };
}

}  // namespace

void Updater::spawn() {
    app_.threads.spawn("the update checker", [this] {
        // The pause comes before the check, so a new check starts six hours after the previous one
        // has ended, open dialogs included. The thread ends once sleep_for gives false.
        for (auto pause = first_check_after; app_.clock.sleep_for(pause); pause = between_checks) run_check(false);
    });
}

void Updater::check_now() {
    app_.threads.spawn("a manual update check", [this] { run_check(true); });
}

bool Updater::run_check(bool manual) {
    // One exchange both tests and sets the flag, so two threads cannot both pass. The loser
    // returns before `finished` exists and so leaves the winner's flag alone.
    if (CHECKING.exchange(true)) return false;
    ScopeExit finished([this] { CHECKING = false; });

    if (check(manual) == Outcome::Installed) {
        // No further check may start while the application is on its way out.
        finished.dismiss();
        restart_();
    }
    return true;
}

Updater::Outcome Updater::check(bool manual) {
    const auto found = newer_release(app_);
    if (found && *found) {
        const auto& release = **found;
        // A manual check offers a version again even when SESSION already names it; a periodic one
        // then ends without a word.
        if (manual || SESSION.copy() != release.version) return offer(release, manual);
    } else if (manual && found) {
        tell(Information, fmt::format("Vendarilo {} is the newest version.", app_.config.version));
    } else if (manual) {
        tell(Information, "Vendarilo could not check for updates. Check your internet connection, then try again.");
    }
    return Outcome::Unchanged;
}

Updater::Outcome Updater::offer(const Release& release, bool manual) {
    if (!can_update_itself(app_)) {
        SESSION.exchange(release.version);
        tell(Warning, fmt::format("Vendarilo {} is available, but this copy of Vendarilo cannot update itself. Quit "
                                  "Vendarilo, move it to your Applications folder, then open it from there.",
                                  release.version));
        return Outcome::Unchanged;
    }

    const auto package = download_package(app_, release);
    if (!package && manual) {
        tell(Warning,
             fmt::format("Vendarilo {} could not be downloaded. Check your internet connection, then try again.",
                         release.version));
    }
    // "Later" leaves SESSION as it is, so the next periodic check offers the same release again.
    if (!package || !app_.dialogs.show_message(ready_to_install(release))) return Outcome::Unchanged;

    const auto installed = install(app_, release, *package);
    if (installed) return Outcome::Installed;
    SESSION.exchange(release.version);
    tell(Warning, fmt::format("Vendarilo {} could not be installed. {}\n\n({})", release.version, install_hint(app_),
                              installed.error()));
    return Outcome::Unchanged;
}

void Updater::tell(MessageDialog::Kind kind, std::string text) {
    app_.dialogs.show_message({.title = dialog_title, .text = std::move(text), .kind = kind});
}

}  // namespace vendarilo::updater
