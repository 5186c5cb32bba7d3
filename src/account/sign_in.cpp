/*
 * Keeps a sign-in in two places: the settings name the account and the keychain holds its token.
 * Reading starts from the email in the settings and then asks for that account's token, so a token
 * whose account the settings don't name is not found. Saving and forgetting change both places
 * under one `LockedSettings`, which `forget_locked` takes from its caller.
 */
#include "account/sign_in.hpp"

#include "account/credentials.hpp"
#include "base/digest.hpp"

namespace vendarilo {
namespace {

/// The keychain fails mostly while it is locked, or when there is none to be reached.
constexpr std::string_view keychain_hint = "Make sure that your keychain is unlocked, then try again.";

Result<std::optional<SignIn>> stored_sign_in(App& app, const std::optional<std::string>& account) {
    if (!account) return std::nullopt;
    const auto token = TRY(load_token(app, *account));
    if (!token) return std::nullopt;
    return SignIn{*account, *token};
}

}  // namespace

Result<std::optional<SignIn>> stored_sign_in(App& app) { return stored_sign_in(app, load_settings(app).email); }

bool counts_as_signed_in(App& app) { return counts_as_signed_in(app, load_settings(app).email); }

bool counts_as_signed_in(App& app, const std::optional<std::string>& account) {
    const auto sign_in = stored_sign_in(app, account);
    return !sign_in || sign_in->has_value();
}

Result<bool> save_sign_in(App& app, const SignIn& sign_in, const std::string& device_id) {
    const LockedSettings file(app);
    auto settings = TRY(file.load_to_change());
    // Must be read before `save_token` replaces it. A keychain that fails here counts as having no
    // token, so the answer at the end is then that something changed.
    const auto previous_token = load_token(app, sign_in.email).value_or(std::nullopt);
    // The token goes first: when the keychain refuses it, the settings still name the previous
    // account.
    if (!save_token(app, sign_in.email, sign_in.token)) {
        return fail("Could not store the sign-in on this computer. {}", keychain_hint);
    }

    const auto previous_account = std::exchange(settings.email, sign_in.email);
    settings.device_id = device_id;
    TRY(file.save(settings));

    // Runs only once the saved settings name the new account. A failure to delete is ignored,
    // because the new sign-in is already stored.
    if (previous_account && previous_account != sign_in.email) {
        std::ignore = delete_token(app, *previous_account);
    }
    return previous_account != sign_in.email || previous_token != sign_in.token;
}

// The temporary lock lives until the whole expression ends, so it covers all of `forget_locked`.
Result<std::optional<std::string>> forget_sign_in(App& app) { return forget_locked(app, LockedSettings(app)); }

Result<std::optional<std::string>> forget_locked(App& app, const LockedSettings& file) {
    const auto not_removed = fail("Could not remove the sign-in from this computer.");
    auto settings = file.load_to_change();
    if (!settings) return not_removed;

    auto account = std::exchange(settings->email, std::nullopt);
    // When the token cannot be deleted, the settings are left unsaved and still name the account,
    // so a later call can find it again.
    if (account && !delete_token(app, *account)) {
        return fail("Could not remove the sign-in from this computer. {}", keychain_hint);
    }
    if (account && !file.save(*settings)) return not_removed;
    return account;
}

std::string basic_auth(std::string_view email, std::string_view token) {
    return "Basic " + base64(fmt::format("{}:{}", email, token));
}

}  // namespace vendarilo
