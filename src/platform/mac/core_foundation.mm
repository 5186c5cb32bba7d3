#include "platform/mac/core_foundation.hpp"

#include "base/text.hpp"

namespace vendarilo::mac {

Cf<CFStringRef> cf_string(std::string_view text) {
    // Invalid text would give null, which the collections do not take.
    const auto valid = utf8_lossy(text);
    return Cf<CFStringRef>(CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(valid.data()),
                                                   static_cast<CFIndex>(valid.size()), kCFStringEncodingUTF8, false));
}

Cf<CFArrayRef> cf_strings(const std::vector<std::string>& texts) {
    const auto array = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
    for (const auto& text : texts) CFArrayAppendValue(array, cf_string(text).get());
    return Cf<CFArrayRef>(array);
}

Cf<CFDictionaryRef> cf_dictionary(const std::vector<std::pair<CFTypeRef, CFTypeRef>>& entries) {
    const auto dictionary = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                      &kCFTypeDictionaryValueCallBacks);
    for (const auto& [key, value] : entries) CFDictionarySetValue(dictionary, key, value);
    return Cf<CFDictionaryRef>(dictionary);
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
