#pragma once

#include "host/desktop.hpp"

namespace vendarilo {

/// A desktop on which Live does not run, and which asks for no permissions.
class LinuxDesktop final : public Workspace, public Input, public Accessibility {
public:
    std::optional<RunningApplication> frontmost_application() override { return std::nullopt; }
    void activate(std::string_view /*identifier*/) override {}
    std::vector<ListedWindow> windows_on_screen() override { return {}; }

    bool may_post_events() override { return true; }
    void request_post_access() override {}
    bool post_key(const KeyEvent& /*event*/) override { return false; }
    std::uint64_t held_modifiers() override { return 0; }
    bool is_button_down(MouseButton /*button*/) override { return false; }
    std::optional<ScreenPoint> mouse_location() override { return std::nullopt; }

    bool is_trusted() override { return true; }
    void prompt_for_trust() override {}
    AxHandle application(std::int32_t /*process_id*/, double /*timeout_seconds*/) override { return nullptr; }
};

}  // namespace vendarilo
