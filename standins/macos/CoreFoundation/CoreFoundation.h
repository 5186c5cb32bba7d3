// Declares just what src/platform/mac calls, so that those files can be type-checked without a Mac. Nothing in this
// folder is ever linked, and constants have no meaningful values.
#pragma once

using Boolean = unsigned char;
using UInt8 = unsigned char;
using UniChar = unsigned short;
using OSStatus = int;
using CFIndex = long;
using CFTypeID = unsigned long;
using CFStringEncoding = unsigned;
enum CFNumberType : CFIndex { kCFNumberSInt32Type };

typedef const void* CFTypeRef;
typedef const struct StandInAllocator* CFAllocatorRef;
typedef const struct StandInArray* CFArrayRef;
typedef struct StandInArray* CFMutableArrayRef;
typedef const struct StandInBoolean* CFBooleanRef;
typedef const struct StandInData* CFDataRef;
typedef const struct StandInDictionary* CFDictionaryRef;
typedef struct StandInDictionary* CFMutableDictionaryRef;
typedef const struct StandInNumber* CFNumberRef;
typedef const struct StandInString* CFStringRef;

extern const CFAllocatorRef kCFAllocatorDefault;
extern const CFBooleanRef kCFBooleanTrue;
extern const CFStringEncoding kCFStringEncodingUTF8;
extern const struct CFArrayCallBacks kCFTypeArrayCallBacks;
extern const struct CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks;
extern const struct CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks;

CFTypeRef CFRetain(CFTypeRef);
void CFRelease(CFTypeRef);
Boolean CFEqual(CFTypeRef, CFTypeRef);
CFTypeID CFGetTypeID(CFTypeRef);

CFTypeID CFArrayGetTypeID();
CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef, CFIndex, const CFArrayCallBacks*);
void CFArrayAppendValue(CFMutableArrayRef, const void*);
CFIndex CFArrayGetCount(CFArrayRef);
const void* CFArrayGetValueAtIndex(CFArrayRef, CFIndex);

CFTypeID CFDataGetTypeID();
CFDataRef CFDataCreate(CFAllocatorRef, const UInt8*, CFIndex);
const UInt8* CFDataGetBytePtr(CFDataRef);
CFIndex CFDataGetLength(CFDataRef);

CFTypeID CFDictionaryGetTypeID();
CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef, CFIndex, const CFDictionaryKeyCallBacks*,
                                                 const CFDictionaryValueCallBacks*);
void CFDictionarySetValue(CFMutableDictionaryRef, const void*, const void*);
const void* CFDictionaryGetValue(CFDictionaryRef, const void*);

CFTypeID CFNumberGetTypeID();
Boolean CFNumberGetValue(CFNumberRef, CFNumberType, void*);

CFTypeID CFStringGetTypeID();
CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const UInt8*, CFIndex, CFStringEncoding, Boolean);
CFIndex CFStringGetLength(CFStringRef);
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex, CFStringEncoding);
Boolean CFStringGetCString(CFStringRef, char*, CFIndex, CFStringEncoding);
