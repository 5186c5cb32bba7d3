#pragma once

#include <CoreFoundation/CoreFoundation.h>

#define nil nullptr
#define NO __objc_no
#define __unused __attribute__((unused))
typedef signed char BOOL;

__attribute__((objc_root_class))
@interface NSObject
+ (instancetype)alloc;
- (instancetype)init;
@end

@interface NSString : NSObject
@end

@interface NSArray<Item> : NSObject
@property(readonly) Item firstObject;
@end

// Applications
extern const unsigned long NSApplicationActivateIgnoringOtherApps;

@interface NSRunningApplication : NSObject
@property(readonly) NSString* bundleIdentifier;
@property(readonly) int processIdentifier;
+ (NSArray<NSRunningApplication*>*)runningApplicationsWithBundleIdentifier:(NSString*)identifier;
- (BOOL)activateWithOptions:(unsigned long)options;
@end

@interface NSWorkspace : NSObject
@property(class, readonly) NSWorkspace* sharedWorkspace;
@property(readonly) NSRunningApplication* frontmostApplication;
@end

// Windows
extern const unsigned long NSWindowCollectionBehaviorCanJoinAllSpaces,
    NSWindowCollectionBehaviorStationary, NSWindowCollectionBehaviorIgnoresCycle,
    NSWindowCollectionBehaviorFullScreenAuxiliary;

@interface NSWindow : NSObject
@property unsigned long collectionBehavior;
@property BOOL hidesOnDeactivate;
@property BOOL canHide;
- (void)orderFrontRegardless;
@end

@interface NSView : NSObject
@property(readonly) NSWindow* window;
@end

// Notifications and Apple events
extern NSString* const NSApplicationWillFinishLaunchingNotification;
extern const unsigned kInternetEventClass, kAEGetURL, kCoreEventClass, kAEReopenApplication, keyDirectObject;

@interface NSNotification : NSObject
@end

@interface NSNotificationCenter : NSObject
@property(class, readonly) NSNotificationCenter* defaultCenter;
- (void)addObserver:(id)observer selector:(SEL)selector name:(NSString*)name object:(id)sender;
@end

@interface NSAppleEventDescriptor : NSObject
@property(readonly) NSString* stringValue;
- (NSAppleEventDescriptor*)paramDescriptorForKeyword:(unsigned)keyword;
@end

@interface NSAppleEventManager : NSObject
@property(class, readonly) NSAppleEventManager* sharedAppleEventManager;
- (void)setEventHandler:(id)handler andSelector:(SEL)selector forEventClass:(unsigned)kind andEventID:(unsigned)event;
@end
