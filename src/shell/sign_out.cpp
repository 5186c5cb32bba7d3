#include "shell/sign_out.hpp"

#include "account/credentials.hpp"
#include "account/login_item.hpp"
#include "account/sign_in.hpp"
#include "drive/actions.hpp"
#include "drive/cache.hpp"
#include "shell/window.hpp"

namespace vendarilo {
namespace {

/// The account that was forgotten, if one was stored.
using Forgotten = Result<std::optional<std::string>>;

/// Nothing when the stored token may be a good one. One hold of the lock keeps a new sign-in from slipping in between.
std::optional<Forgotten> forget_if_rejected(App& app, const std::optional<std::string>& rejected_token) {
    const LockedSettings file(app);
    if (const auto email = file.load().email) {
        const auto stored = load_token(app, *email);
        if (!stored || (*stored && *stored != rejected_token)) return std::nullopt;
    }
    return forget_locked(app, file);
}

void clear_traces(App& app, const std::optional<std::string>& account) {
    if (account) drive::remove_account_cache(app.threads, drive::vfs_root(app), *account);
    autostart_off(app);
}

}  // namespace

Result<> sign_out_device(Shell& shell) {
    auto& app = shell.app;
    shell.drive.stop({drive::MountState::Unmounted});
    const auto forgotten = forget_sign_in(app);
    if (!forgotten) return fail("{} The drive stays stopped until then.", forgotten.error());
    clear_traces(app, *forgotten);
    TRY(update_settings(app, [](Settings& settings) { settings.dismounted = true; }));
    shell.tray.refresh();
    return {};
}

void signed_out(Shell& shell, std::uint64_t generation, const std::optional<std::string>& rejected_token) {
    auto& app = shell.app;
    if (!shell.drive.stop_if_current(generation, {drive::MountState::SignedOut})) return;

    const auto forgotten = forget_if_rejected(app, rejected_token);
    if (!forgotten) {
        // As one of the user's drive actions, so that a dismount under way is not undone.
        const std::scoped_lock held(shell.drive.ACTIONS);
        if (!load_settings(app).dismounted) shell.drive.start(drive::saved_location(app));
        return;
    }
    if (*forgotten) clear_traces(app, **forgotten);
    shell.tray.refresh();
    open_setup(shell);
}

}  // namespace vendarilo
