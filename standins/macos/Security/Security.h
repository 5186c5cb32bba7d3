#pragma once

#include <CoreFoundation/CoreFoundation.h>

extern const OSStatus errSecSuccess, errSecItemNotFound;
extern const CFStringRef kSecClass, kSecClassGenericPassword, kSecAttrService, kSecAttrAccount, kSecReturnData,
    kSecValueData;

OSStatus SecItemCopyMatching(CFDictionaryRef, CFTypeRef*);
OSStatus SecItemAdd(CFDictionaryRef, CFTypeRef*);
OSStatus SecItemUpdate(CFDictionaryRef, CFDictionaryRef);
OSStatus SecItemDelete(CFDictionaryRef);
CFStringRef SecCopyErrorMessageString(OSStatus, void*);
