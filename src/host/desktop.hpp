#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Other applications, the keyboard and the mouse. Each operation mirrors one call of macOS, named beside it, in plain
// values, and decides nothing: the rules lie in the core, where they can be tested. Any thread may call them.
namespace vendarilo {

/// Points, from the top left of the main display, y growing downwards.
struct ScreenPoint {
    double x = 0;
    double y = 0;
};

struct ScreenSize {
    double width = 0;
    double height = 0;
};

struct RunningApplication {
    std::string bundle_identifier;
    std::int32_t process_id = 0;
};

struct ListedWindow {
    std::optional<std::int32_t> owner_process_id;
    std::optional<std::int32_t> layer;

    struct Bounds {
        ScreenPoint position;
        ScreenSize size;
    };
    std::optional<Bounds> bounds;
};

class Workspace {
public:
    virtual ~Workspace() = default;

    /// NSWorkspace frontmostApplication.
    virtual std::optional<RunningApplication> frontmost_application() = 0;

    /// NSRunningApplication activateWithOptions, ignoring other applications, on the first with that identifier.
    virtual void activate(std::string_view identifier) = 0;

    /// CGWindowListCopyWindowInfo: the windows on screen without the desktop's elements, front to back.
    virtual std::vector<ListedWindow> windows_on_screen() = 0;
};

/// The bits of CGEventFlags.
inline constexpr std::uint64_t shift_flag = 0x20000;
inline constexpr std::uint64_t control_flag = 0x40000;
inline constexpr std::uint64_t option_flag = 0x80000;
inline constexpr std::uint64_t command_flag = 0x100000;

enum class MouseButton : std::uint8_t { Left = 0, Right = 1, Middle = 2 };

struct KeyEvent {
    std::uint16_t key_code = 0;
    char character = 0;
    std::uint64_t modifiers = 0;
    bool down = false;

    bool operator==(const KeyEvent&) const = default;
};

class Input {
public:
    virtual ~Input() = default;

    /// CGPreflightPostEventAccess.
    virtual bool may_post_events() = 0;

    /// CGRequestPostEventAccess, which shows the system's prompt.
    virtual void request_post_access() = 0;

    /// CGEventPost at the HID tap. False when the event could not be made.
    virtual bool post_key(const KeyEvent& event) = 0;

    /// CGEventSourceFlagsState and CGEventSourceButtonState, of the HID system state.
    virtual std::uint64_t held_modifiers() = 0;
    virtual bool is_button_down(MouseButton button) = 0;

    /// CGEventGetLocation of a new event.
    virtual std::optional<ScreenPoint> mouse_location() = 0;
};

class AxElement;

/// A counted reference to an element of another application's user interface.
using AxHandle = std::shared_ptr<const AxElement>;

/// An attribute's value. It is empty when the attribute is missing or of a kind that nothing here reads.
using AxValue = std::variant<std::monostate, std::string, ScreenPoint, ScreenSize, AxHandle, std::vector<AxHandle>>;

/// Names of attributes that are asked for together, made ready once for all the requests that ask for them.
class AxNames {
public:
    explicit AxNames(std::vector<std::string> names) : list(std::move(names)) {}
    virtual ~AxNames() = default;

    const std::vector<std::string> list;
};

class AxElement {
public:
    virtual ~AxElement() = default;

    /// AXUIElementCopyAttributeValue.
    virtual AxValue attribute(std::string_view name) const = 0;

    /// The names in the form that `attributes` takes from any element of this platform.
    virtual std::shared_ptr<const AxNames> names(std::vector<std::string> list) const {
        return std::make_shared<const AxNames>(std::move(list));
    }

    /// AXUIElementCopyMultipleAttributeValues: the values in the order of the names, or nothing when the request
    /// fails.
    virtual std::optional<std::vector<AxValue>> attributes(const AxNames& names) const = 0;

    /// CFEqual.
    virtual bool is_same(const AxElement& other) const = 0;
};

class Accessibility {
public:
    virtual ~Accessibility() = default;

    /// AXIsProcessTrusted.
    virtual bool is_trusted() = 0;

    /// AXIsProcessTrustedWithOptions with the prompt option. It returns without waiting for the user.
    virtual void prompt_for_trust() = 0;

    /// AXUIElementCreateApplication, then AXUIElementSetMessagingTimeout. Null when there is no element.
    virtual AxHandle application(std::int32_t process_id, double timeout_seconds) = 0;
};

}  // namespace vendarilo
