#include "account/credentials.hpp"

#include "base/text.hpp"

namespace vendarilo::credentials {

KeychainItem entry(const std::string& account) { return {std::string(product_name), account}; }

Result<std::optional<std::string>> load_token(App& app, const std::string& account) {
    auto token = TRY(app.keychain.load(entry(account)));
    if (token && !is_utf8(*token)) return fail("The sign-in stored in the keychain is not text.");
    return token;
}

Result<> save_token(App& app, const std::string& account, const std::string& token) {
    return app.keychain.save(entry(account), token);
}

Result<> delete_token(App& app, const std::string& account) { return app.keychain.remove(entry(account)); }

}  // namespace vendarilo::credentials
