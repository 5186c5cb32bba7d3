#include "platform/linux/secret_service.hpp"

#include <memory>

#include <libsecret/secret.h>

#include "base/shared_library.hpp"
#include "host/config.hpp"

namespace vendarilo {
namespace {

/// The functions of libsecret that are called. It brings libraries of its own that nothing else loads.
struct SecretLibrary {
    decltype(&secret_password_lookup_sync) lookup;
    decltype(&secret_password_search_sync) search;
    decltype(&secret_password_store_sync) store;
    decltype(&secret_password_clear_sync) clear;
    decltype(&secret_password_free) free;
};

const SecretLibrary& libsecret() {
    static const SecretLibrary functions = [] {
        const SharedLibrary library("libsecret-1.so.0");
        SecretLibrary opened{};
        library.resolve(opened.lookup, "secret_password_lookup_sync");
        library.resolve(opened.search, "secret_password_search_sync");
        library.resolve(opened.store, "secret_password_store_sync");
        library.resolve(opened.clear, "secret_password_clear_sync");
        library.resolve(opened.free, "secret_password_free");
        return opened;
    }();
    return functions;
}

// The schema's name is not matched, since a locked keyring would not tell it.
constexpr SecretSchema schema{
    bundle_identifier.data(),
    SECRET_SCHEMA_DONT_MATCH_NAME,
    {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"account", SECRET_SCHEMA_ATTRIBUTE_STRING}},
};

/// Calls a libsecret function, whose arguments end with a cancellable, an error and the item's attributes.
template <class Function, class... First>
auto call(Function function, const KeychainItem& item, First... first) {
    GError* error = nullptr;
    const auto value = function(&schema, first..., nullptr, &error, "service", item.service.c_str(), "account",
                                item.account.c_str(), nullptr);
    const std::unique_ptr<GError, decltype(&g_error_free)> owned(error, &g_error_free);

    using Outcome = Result<std::remove_const_t<decltype(value)>>;
    return error ? Outcome(fail(error->message)) : Outcome(value);
}

/// Looking up and clearing both pass over a locked item as if there were none. A search does find it.
Result<> confirm_absent(const KeychainItem& item) {
    auto* const found = TRY(call(libsecret().search, item, SECRET_SEARCH_NONE));
    if (!found) return {};
    g_list_free_full(found, g_object_unref);
    return fail("The keyring is locked.");
}

}  // namespace

Result<std::optional<std::string>> SecretServiceKeychain::load(const KeychainItem& item) {
    const std::scoped_lock turn(one_at_a_time_);
    const std::unique_ptr<gchar, decltype(&secret_password_free)> secret(TRY(call(libsecret().lookup, item)),
                                                                         libsecret().free);
    if (secret) return std::string(secret.get());
    TRY(confirm_absent(item));
    return std::nullopt;
}

Result<> SecretServiceKeychain::save(const KeychainItem& item, const std::string& secret) {
    const std::scoped_lock turn(one_at_a_time_);
    const auto label = fmt::format("{} ({})", item.service, item.account);
    const auto stored = TRY(call(libsecret().store, item, SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str()));
    if (!stored) return fail("The keyring did not store the item.");
    return {};
}

Result<> SecretServiceKeychain::remove(const KeychainItem& item) {
    const std::scoped_lock turn(one_at_a_time_);
    TRY(call(libsecret().clear, item));
    return confirm_absent(item);
}

}  // namespace vendarilo
