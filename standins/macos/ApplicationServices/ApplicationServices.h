#pragma once

#include <CoreFoundation/CoreFoundation.h>

struct CGPoint { double x, y; };
struct CGSize { double width, height; };
struct CGRect { CGPoint origin; CGSize size; };
bool CGRectMakeWithDictionaryRepresentation(CFDictionaryRef, CGRect*);

// The window list
extern const unsigned kCGWindowListOptionOnScreenOnly, kCGWindowListExcludeDesktopElements, kCGNullWindowID;
extern const CFStringRef kCGWindowOwnerPID, kCGWindowLayer, kCGWindowBounds;
CFArrayRef CGWindowListCopyWindowInfo(unsigned, unsigned);

// Keyboard and mouse
typedef struct StandInEvent* CGEventRef;
typedef struct StandInEventSource* CGEventSourceRef;
enum CGEventFlags : unsigned long long {};
enum CGMouseButton : unsigned {};
enum CGEventTapLocation : unsigned { kCGHIDEventTap };
enum CGEventSourceStateID : int { kCGEventSourceStateHIDSystemState };

bool CGPreflightPostEventAccess();
bool CGRequestPostEventAccess();
CGEventRef CGEventCreate(CGEventSourceRef);
CGEventRef CGEventCreateKeyboardEvent(CGEventSourceRef, unsigned short, bool);
void CGEventSetFlags(CGEventRef, CGEventFlags);
void CGEventKeyboardSetUnicodeString(CGEventRef, unsigned long, const UniChar*);
void CGEventPost(CGEventTapLocation, CGEventRef);
CGPoint CGEventGetLocation(CGEventRef);
CGEventFlags CGEventSourceFlagsState(CGEventSourceStateID);
bool CGEventSourceButtonState(CGEventSourceStateID, CGMouseButton);

// Accessibility
typedef const struct StandInElement* AXUIElementRef;
typedef const struct StandInValue* AXValueRef;
enum AXError : int { kAXErrorSuccess };
enum AXValueType : unsigned { kAXValueTypeCGPoint, kAXValueTypeCGSize };
extern CFStringRef kAXTrustedCheckOptionPrompt;

Boolean AXIsProcessTrusted();
Boolean AXIsProcessTrustedWithOptions(CFDictionaryRef);
CFTypeID AXUIElementGetTypeID();
AXUIElementRef AXUIElementCreateApplication(int);
AXError AXUIElementSetMessagingTimeout(AXUIElementRef, float);
AXError AXUIElementCopyAttributeValue(AXUIElementRef, CFStringRef, CFTypeRef*);
AXError AXUIElementCopyMultipleAttributeValues(AXUIElementRef, CFArrayRef, unsigned, CFArrayRef*);
CFTypeID AXValueGetTypeID();
Boolean AXValueGetValue(AXValueRef, AXValueType, void*);
