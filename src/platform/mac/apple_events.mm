#import <AppKit/AppKit.h>

#include "platform/mac/core_foundation.hpp"
#include "platform/mac/services.hpp"

@interface VendariloAppleEvents : NSObject
- (instancetype)initWithEvents:(vendarilo::NativeEvents)events;
@end

@implementation VendariloAppleEvents {
    vendarilo::NativeEvents _events;
}

- (instancetype)initWithEvents:(vendarilo::NativeEvents)events {
    self = [super init];
    if (!self) return nil;
    _events = std::move(events);

    // Any earlier, and AppKit's own handlers would replace ours. Any later, and the link that started the
    // application would be gone.
    [NSNotificationCenter.defaultCenter addObserver:self
                                           selector:@selector(installHandlers:)
                                               name:NSApplicationWillFinishLaunchingNotification
                                             object:nil];
    return self;
}

- (void)installHandlers:(NSNotification*)__unused notification {
    NSAppleEventManager* const manager = NSAppleEventManager.sharedAppleEventManager;
    [manager setEventHandler:self
                 andSelector:@selector(openLink:reply:)
               forEventClass:kInternetEventClass
                  andEventID:kAEGetURL];
    [manager setEventHandler:self
                 andSelector:@selector(reopen:reply:)
               forEventClass:kCoreEventClass
                  andEventID:kAEReopenApplication];
}

- (void)openLink:(NSAppleEventDescriptor*)event reply:(NSAppleEventDescriptor*)__unused reply {
    NSString* const link = [event paramDescriptorForKeyword:keyDirectObject].stringValue;
    if (const auto text = vendarilo::mac::string_of((__bridge CFStringRef)link)) _events.link_opened(*text);
}

- (void)reopen:(NSAppleEventDescriptor*)__unused event reply:(NSAppleEventDescriptor*)__unused reply {
    _events.reopened();
}

@end

void vendarilo::mac::listen_for_apple_events(const NativeEvents& events) {
    // Neither the notification centre nor the event manager keeps its receiver alive.
    [[maybe_unused]] static VendariloAppleEvents* const receiver = [[VendariloAppleEvents alloc] initWithEvents:events];
}
