#pragma once

#include "base/mutex.hpp"
#include "host/keychain.hpp"

namespace vendarilo {

/// The desktop's Secret Service, with the attributes "service" and "account" on each item.
class SecretServiceKeychain final : public Keychain {
public:
    Result<std::optional<std::string>> load(const KeychainItem& item) override;
    Result<> save(const KeychainItem& item, const std::string& secret) override;
    Result<> remove(const KeychainItem& item) override;

private:
    /// libsecret shares one session between its callers, and opens it without a lock.
    Mutex one_at_a_time_;
};

}  // namespace vendarilo
