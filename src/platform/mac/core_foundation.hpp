#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <CoreFoundation/CoreFoundation.h>

namespace vendarilo::mac {

struct Release {
    void operator()(CFTypeRef object) const { CFRelease(object); }
};

/// Owns what a Create or Copy function returned, which may be null.
template <class Ref>
using Cf = std::unique_ptr<std::remove_pointer_t<Ref>, Release>;

/// The value as the wanted type, or null when it is null or of another type.
template <class Ref>
Ref as(CFTypeRef value, CFTypeID type) {
    return value && CFGetTypeID(value) == type ? static_cast<Ref>(const_cast<void*>(value)) : nullptr;
}

// Each gives null when the system could not make the object, or any of its parts.
Cf<CFStringRef> cf_string(std::string_view text);
Cf<CFArrayRef> cf_strings(const std::vector<std::string>& texts);
Cf<CFDictionaryRef> cf_dictionary(const std::vector<std::pair<CFTypeRef, CFTypeRef>>& entries);

/// Nothing for a value that is no string.
std::optional<std::string> string_of(CFTypeRef value);

/// Empty for a value that is no array. The array keeps owning its items.
std::vector<CFTypeRef> items_of(CFTypeRef value);

}  // namespace vendarilo::mac
