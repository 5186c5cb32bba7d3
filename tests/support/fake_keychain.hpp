/*
 * Holds secrets in memory by account alone, so items that share an account share a secret. While
 * `locked` is set, loading, saving and removing fail and leave the secrets as they were.
 */
#pragma once

#include <atomic>
#include <map>

#include "base/guarded.hpp"
#include "host/keychain.hpp"

namespace vendarilo::test {

class FakeKeychain final : public Keychain {
public:
    static constexpr const char* locked_message = "The keychain is locked.";

    std::atomic<bool> locked = false;
    std::atomic<int> loads = 0;

    /// Secrets by account.
    Guarded<std::map<std::string, std::string>> secrets;

    Result<std::optional<std::string>> load(const KeychainItem& item) override {
        // Counted before `locked` is checked, so failed loads count too.
        ++loads;
        if (locked) return fail(locked_message);
        const auto all = secrets.lock();
        const auto found = all->find(item.account);
        // A missing secret is a success with no value, unlike a locked keychain, which is a
        // failure.
        if (found == all->end()) return std::nullopt;
        return found->second;
    }

    Result<> save(const KeychainItem& item, const std::string& secret) override {
        if (locked) return fail(locked_message);
        secrets.lock()->insert_or_assign(item.account, secret);
        return {};
    }

    Result<> remove(const KeychainItem& item) override {
        if (locked) return fail(locked_message);
        secrets.lock()->erase(item.account);
        return {};
    }
};

}  // namespace vendarilo::test
