#include "platform/mac/core_foundation.hpp"

#include "base/text.hpp"

namespace vendarilo::mac {

Cf<CFStringRef> cf_string(std::string_view text) {
    // Invalid text would give null, which the collections do not take.
    const auto valid = utf8_lossy(text);
    return Cf<CFStringRef>(CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(valid.data()),
                                                   static_cast<CFIndex>(valid.size()), kCFStringEncodingUTF8, false));
}

// A collection retains what goes in, and a null item would crash it.

Cf<CFArrayRef> cf_strings(const std::vector<std::string>& texts) {
    Cf<CFMutableArrayRef> array(CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
    if (!array) return nullptr;
    for (const auto& text : texts) {
        const auto string = cf_string(text);
        if (!string) return nullptr;
        CFArrayAppendValue(array.get(), string.get());
    }
    return Cf<CFArrayRef>(array.release());
}

Cf<CFDictionaryRef> cf_dictionary(const std::vector<std::pair<CFTypeRef, CFTypeRef>>& entries) {
    Cf<CFMutableDictionaryRef> dictionary(CFDictionaryCreateMutable(
        kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    if (!dictionary) return nullptr;
    for (const auto& [key, value] : entries) {
        if (!key || !value) return nullptr;
        CFDictionarySetValue(dictionary.get(), key, value);
    }
    return Cf<CFDictionaryRef>(dictionary.release());
}

std::optional<std::string> string_of(CFTypeRef value) {
    const auto string = as<CFStringRef>(value, CFStringGetTypeID());
    if (!string) return std::nullopt;

    const auto size = CFStringGetMaximumSizeForEncoding(CFStringGetLength(string), kCFStringEncodingUTF8) + 1;
    std::string buffer(static_cast<std::size_t>(size), '\0');
    if (!CFStringGetCString(string, buffer.data(), size, kCFStringEncodingUTF8)) return "";
    return utf8_lossy(buffer.c_str());
}

std::vector<CFTypeRef> items_of(CFTypeRef value) {
    std::vector<CFTypeRef> items;
    if (const auto array = as<CFArrayRef>(value, CFArrayGetTypeID())) {
        for (CFIndex at = 0; at < CFArrayGetCount(array); ++at) items.push_back(CFArrayGetValueAtIndex(array, at));
    }
    return items;
}

}  // namespace vendarilo::mac
