#pragma once

#include <optional>
#include <string>

#include "base/result.hpp"

namespace vendarilo {

struct KeychainItem {
    std::string service;
    std::string account;
};

/// The user's store of generic passwords. Any thread may call it; failures carry the system's own description.
class Keychain {
public:
    virtual ~Keychain() = default;

    /// Nothing only when there is no such item. A locked keychain is a failure.
    virtual Result<std::optional<std::string>> load(const KeychainItem& item) = 0;

    /// Adds the item or replaces its secret.
    virtual Result<> save(const KeychainItem& item, const std::string& secret) = 0;

    /// A missing item is no failure.
    virtual Result<> remove(const KeychainItem& item) = 0;
};

}  // namespace vendarilo
