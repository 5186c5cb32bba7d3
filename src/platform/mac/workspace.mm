#import <AppKit/AppKit.h>
#include <ApplicationServices/ApplicationServices.h>

#include "platform/mac/core_foundation.hpp"
#include "platform/mac/services.hpp"

namespace vendarilo::mac {
namespace {

std::optional<std::int32_t> number_at(CFDictionaryRef window, CFStringRef key) {
    const auto number = as<CFNumberRef>(CFDictionaryGetValue(window, key), CFNumberGetTypeID());
    std::int32_t value = 0;
    if (!number || !CFNumberGetValue(number, kCFNumberSInt32Type, &value)) return std::nullopt;
    return value;
}

std::optional<ListedWindow::Bounds> bounds_of(CFDictionaryRef window) {
    const auto bounds = as<CFDictionaryRef>(CFDictionaryGetValue(window, kCGWindowBounds), CFDictionaryGetTypeID());
    CGRect rect{};
    if (!bounds || !CGRectMakeWithDictionaryRepresentation(bounds, &rect)) return std::nullopt;
    return ListedWindow::Bounds{{rect.origin.x, rect.origin.y}, {rect.size.width, rect.size.height}};
}

/// Its callers are long-lived threads of ours, which have no autorelease pool of their own.
class MacWorkspace final : public Workspace {
public:
    std::optional<RunningApplication> frontmost_application() override {
        @autoreleasepool {
            NSRunningApplication* const front = NSWorkspace.sharedWorkspace.frontmostApplication;
            auto identifier = string_of((__bridge CFStringRef)front.bundleIdentifier);
            if (!identifier) return std::nullopt;
            return RunningApplication{std::move(*identifier), front.processIdentifier};
        }
    }

    void activate(std::string_view identifier) override {
        @autoreleasepool {
            const auto name = cf_string(identifier);
            [[NSRunningApplication runningApplicationsWithBundleIdentifier:(__bridge NSString*)name.get()].firstObject
                activateWithOptions:NSApplicationActivateIgnoringOtherApps];
        }
    }

    std::vector<ListedWindow> windows_on_screen() override {
        const Cf<CFArrayRef> list(CGWindowListCopyWindowInfo(
            kCGWindowListOptionOnScreenOnly | kCGWindowListExcludeDesktopElements, kCGNullWindowID));
        std::vector<ListedWindow> windows;
        for (const auto item : items_of(list.get())) {
            if (const auto window = as<CFDictionaryRef>(item, CFDictionaryGetTypeID())) {
                windows.push_back(
                    {number_at(window, kCGWindowOwnerPID), number_at(window, kCGWindowLayer), bounds_of(window)});
            }
        }
        return windows;
    }
};

}  // namespace

std::shared_ptr<Workspace> make_workspace() { return std::make_shared<MacWorkspace>(); }

}  // namespace vendarilo::mac
