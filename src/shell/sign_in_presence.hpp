#pragma once

#include <optional>
#include <string>

#include "base/time.hpp"
#include "host/app.hpp"

namespace vendarilo {

/// Whether the account that the settings name counts as signed in, asked of the keychain at most once a minute for
/// one account: the page may ask at every turn on the main thread, and the keychain takes milliseconds to answer. The
/// application's own sign-in and sign-out change the account in the settings, and so are seen at once.
class SignInPresence {
public:
    explicit SignInPresence(App& app) : app_(app) {}

    bool get(const std::optional<std::string>& account);

private:
    struct Reading {
        std::optional<std::string> account;
        bool signed_in = false;
        Instant at;
    };

    App& app_;
    std::optional<Reading> last_;
};

}  // namespace vendarilo
