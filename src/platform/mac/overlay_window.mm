#import <AppKit/AppKit.h>

#include "platform/mac/services.hpp"

namespace vendarilo::mac {
namespace {

NSWindow* window_of(std::uintptr_t view) { return ((__bridge NSView*)reinterpret_cast<void*>(view)).window; }

void stay_over_live(std::uintptr_t view) {
    NSWindow* const window = window_of(view);

    // Qt asks for a tool window to move to the active space, and AppKit throws when that is combined with joining all.
    window.collectionBehavior = NSWindowCollectionBehaviorCanJoinAllSpaces | NSWindowCollectionBehaviorStationary |
                                NSWindowCollectionBehaviorIgnoresCycle | NSWindowCollectionBehaviorFullScreenAuxiliary;

    // It is needed exactly while Live, and not this application, is active.
    window.hidesOnDeactivate = NO;
    window.canHide = NO;
}

void order_front(std::uintptr_t view) { [window_of(view) orderFrontRegardless]; }

}  // namespace

OverlayWindowHooks overlay_window_hooks() { return {stay_over_live, order_front}; }

}  // namespace vendarilo::mac
