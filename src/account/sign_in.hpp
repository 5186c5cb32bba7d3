#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "account/settings.hpp"
#include "host/app.hpp"

namespace vendarilo {

struct SignIn {
    std::string email;
    std::string token;

    bool operator==(const SignIn&) const = default;
};

/// Nothing when the settings name no account or the keychain has no token for it. A keychain that cannot be read is
/// a failure with its own description.
Result<std::optional<SignIn>> stored_sign_in(App& app);

/// False only when it is certain that no sign-in is stored: a keychain that cannot be read counts as signed in.
bool counts_as_signed_in(App& app);

/// The same for the account that the settings name, which were just read.
bool counts_as_signed_in(App& app, const std::optional<std::string>& account);

/// Stores values that were already checked, and answers whether the account or its token changed.
Result<bool> save_sign_in(App& app, const SignIn& sign_in, const std::string& device_id);

/// Both answer the account that was forgotten, if one was stored. The device id stays.
Result<std::optional<std::string>> forget_sign_in(App& app);
Result<std::optional<std::string>> forget_locked(App& app, const LockedSettings& file);

/// The value of the Authorization header for a sign-in.
std::string basic_auth(std::string_view email, std::string_view token);

}  // namespace vendarilo
