#include <Security/Security.h>

#include "platform/mac/core_foundation.hpp"
#include "platform/mac/services.hpp"

namespace vendarilo::mac {
namespace {

Result<> outcome(OSStatus status) {
    if (status == errSecSuccess) return {};
    const Cf<CFStringRef> description(SecCopyErrorMessageString(status, nullptr));
    return fail(string_of(description.get()).value_or(fmt::format("The keychain failed with error {}.", status)));
}

Result<Cf<CFDictionaryRef>> made(Cf<CFDictionaryRef> dictionary) {
    if (!dictionary) return fail("The keychain could not be asked. Try again.");
    return dictionary;
}

/// What names the item, and `more`.
Result<Cf<CFDictionaryRef>> attributes(const KeychainItem& item,
                                       std::vector<std::pair<CFTypeRef, CFTypeRef>> more = {}) {
    const auto service = cf_string(item.service);
    const auto account = cf_string(item.account);
    more.emplace_back(kSecClass, kSecClassGenericPassword);
    more.emplace_back(kSecAttrService, service.get());
    more.emplace_back(kSecAttrAccount, account.get());
    return made(cf_dictionary(more));
}

class MacKeychain final : public Keychain {
public:
    Result<std::optional<std::string>> load(const KeychainItem& item) override {
        CFTypeRef found = nullptr;
        const auto status =
            SecItemCopyMatching(TRY(attributes(item, {{kSecReturnData, kCFBooleanTrue}})).get(), &found);
        const Cf<CFTypeRef> owned(found);
        if (status == errSecItemNotFound) return std::nullopt;
        TRY(outcome(status));

        const auto data = as<CFDataRef>(found, CFDataGetTypeID());
        if (!data) return fail("The keychain item holds no secret.");
        const auto* const bytes = CFDataGetBytePtr(data);
        return std::string(bytes, bytes + CFDataGetLength(data));
    }

    Result<> save(const KeychainItem& item, const std::string& secret) override {
        const Cf<CFDataRef> data(CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(secret.data()),
                                              static_cast<CFIndex>(secret.size())));
        const auto status =
            SecItemUpdate(TRY(attributes(item)).get(), TRY(made(cf_dictionary({{kSecValueData, data.get()}}))).get());
        if (status != errSecItemNotFound) return outcome(status);
        return outcome(SecItemAdd(TRY(attributes(item, {{kSecValueData, data.get()}})).get(), nullptr));
    }

    Result<> remove(const KeychainItem& item) override {
        const auto status = SecItemDelete(TRY(attributes(item)).get());
        return outcome(status == errSecItemNotFound ? errSecSuccess : status);
    }
};

}  // namespace

std::shared_ptr<Keychain> make_keychain() { return std::make_shared<MacKeychain>(); }

}  // namespace vendarilo::mac
