#include <ApplicationServices/ApplicationServices.h>

#include "platform/mac/core_foundation.hpp"
#include "platform/mac/services.hpp"

namespace vendarilo::mac {
namespace {

class MacInput final : public Input {
public:
    bool may_post_events() override { return CGPreflightPostEventAccess(); }
    void request_post_access() override { CGRequestPostEventAccess(); }

    bool post_key(const KeyEvent& key) override {
        const Cf<CGEventRef> event(CGEventCreateKeyboardEvent(nullptr, key.key_code, key.down));
        if (!event) return false;

        // The key code names a place on the keyboard; the character is what it means on every layout.
        const auto character = static_cast<UniChar>(key.character);
        CGEventSetFlags(event.get(), static_cast<CGEventFlags>(key.modifiers));
        CGEventKeyboardSetUnicodeString(event.get(), 1, &character);
        CGEventPost(kCGHIDEventTap, event.get());
        return true;
    }

    std::uint64_t held_modifiers() override { return CGEventSourceFlagsState(kCGEventSourceStateHIDSystemState); }

    bool is_button_down(MouseButton button) override {
        return CGEventSourceButtonState(kCGEventSourceStateHIDSystemState, static_cast<CGMouseButton>(button));
    }

    std::optional<ScreenPoint> mouse_location() override {
        const Cf<CGEventRef> event(CGEventCreate(nullptr));
        if (!event) return std::nullopt;
        const auto at = CGEventGetLocation(event.get());
        return ScreenPoint{at.x, at.y};
    }
};

}  // namespace

std::shared_ptr<Input> make_input() { return std::make_shared<MacInput>(); }

}  // namespace vendarilo::mac
