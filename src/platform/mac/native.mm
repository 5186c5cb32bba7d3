#include "platform/native.hpp"

#include "platform/mac/services.hpp"

vendarilo::NativePlatform vendarilo::native_platform(const Launch& /*launch*/, const NativeEvents& events) {
    mac::listen_for_apple_events(events);
    return {
        .keychain = mac::make_keychain(),
        .workspace = mac::make_workspace(),
        .input = mac::make_input(),
        .accessibility = mac::make_accessibility(),
        .overlay_window = mac::overlay_window_hooks(),
    };
}
