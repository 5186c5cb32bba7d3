/*
 * Keeps an account's device token as one keychain item, named by the product and the account, so
 * that saving, loading and deleting all meet at the same item.
 */
#include "account/credentials.hpp"

#include "base/text.hpp"

namespace vendarilo {

KeychainItem device_token_item(const std::string& account) { return {std::string(product_name), account}; }

Result<std::optional<std::string>> load_token(App& app, const std::string& account) {
    auto token = TRY(app.keychain.load(device_token_item(account)));
    // An absent token is not a failure: the empty optional passes through to the caller.
    if (token && !is_utf8(*token)) return fail("The sign-in stored in the keychain is not text.");
    return token;
}

Result<> save_token(App& app, const std::string& account, const std::string& token) {
    return app.keychain.save(device_token_item(account), token);
}

Result<> delete_token(App& app, const std::string& account) { return app.keychain.remove(device_token_item(account)); }

}  // namespace vendarilo
