/*
 * Registers the commands that store this computer's sign-in and that sign it out. Storing checks
 * the email, the token and the id before anything is saved; the drive follows only after the save,
 * which also tells whether something changed.
 */
#include <algorithm>

#include "account/sign_in.hpp"
#include "collab/store/ids.hpp"
#include "shell/commands.hpp"
#include "shell/sign_out.hpp"

namespace vendarilo {
namespace {

/// A colon would end the user name in the Authorization header.
bool is_email(std::string_view text) {
    const auto is_refused = [](char32_t character) { return is_control(character) || character == ':'; };
    return !text.empty() && text.size() <= 320 && std::ranges::none_of(code_points(text), is_refused);
}

// Only printable ASCII other than the space passes, so a pasted line break is refused. The length
// of 4 to 200 includes the prefix.
bool is_token(std::string_view text, std::string_view prefix) {
    const auto is_visible = [](char c) { return c >= '!' && c <= '~'; };
    return text.size() >= 4 && text.size() <= 200 && text.starts_with(prefix) && std::ranges::all_of(text, is_visible);
}

/// A running drive changes to the new token. No drive is started that was not running.
void follow_sign_in(Shell& shell, bool changed) {
    // A drive that stopped as signed out is moved to plain unmounted, which takes that state away
    // but mounts nothing.
    if (shell.drive.state().kind == drive::MountState::SignedOut) {
        shell.drive.stop({drive::MountState::Unmounted});
    } else if (!changed || !shell.drive.restart_active()) {
        // Reached when the sign-in is unchanged, in which case no restart is tried, or when no
        // active drive was restarted.
        shell.tray.refresh();
    }
}

Result<> store_device_token(Shell& shell, std::string_view email, const std::string& token, const std::string& id) {
    const SignIn sign_in{std::string(trim(email)), token};
    if (!is_email(sign_in.email)) return fail("The email for this computer is not valid.");
    if (!is_token(token, shell.app.config.token_prefix)) return fail("The device token is not valid.");
    if (!collab::is_id(id)) return fail("The device id for this computer is not valid.");

    // A failed save leaves here, before the drive is touched.
    follow_sign_in(shell, TRY(save_sign_in(shell.app, sign_in, id)));
    return {};
}

}  // namespace

void add_sign_in_commands(Shell& shell) {
    shell.router.async("save_device_token", takes(text_argument("email"), text_argument("token"), text_argument("id")),
                       [&](const auto&... values) { return store_device_token(shell, values...); });
    shell.router.async("sign_out_device", [&] { return sign_out_device(shell); });
}

}  // namespace vendarilo
