#pragma once

#include <optional>
#include <string>

#include "host/app.hpp"

// The device token of an account, in the keychain. Failures carry the keychain's own description.
namespace vendarilo {

KeychainItem device_token_item(const std::string& account);

Result<std::optional<std::string>> load_token(App& app, const std::string& account);
Result<> save_token(App& app, const std::string& account, const std::string& token);
Result<> delete_token(App& app, const std::string& account);

}  // namespace vendarilo
