#pragma once

#include "host/desktop.hpp"
#include "platform/linux/stand_in_live.hpp"

namespace vendarilo {

/// Live does not run on Linux, so the stand-in Live plays the whole desktop: the front application, its window, the
/// mouse, the keyboard and the permission. While none runs, the desktop is empty and asks for no permission.
class LinuxDesktop final : public Workspace, public Input, public Accessibility {
public:
    explicit LinuxDesktop(const Path& home) : live_(home) {}

    std::optional<RunningApplication> frontmost_application() override;
    void activate(std::string_view identifier) override;
    std::vector<ListedWindow> windows_on_screen() override;

    bool may_post_events() override { return is_trusted(); }
    void request_post_access() override { prompt_for_trust(); }
    bool post_key(const KeyEvent& event) override;
    std::uint64_t held_modifiers() override { return 0; }
    bool is_button_down(MouseButton button) override;
    std::optional<ScreenPoint> mouse_location() override;

    bool is_trusted() override;
    void prompt_for_trust() override { live_.ask({"prompt"}); }
    AxHandle application(std::int32_t /*process_id*/, double /*timeout_seconds*/) override {
        return live_.application();
    }

private:
    StandInLive live_;
};

}  // namespace vendarilo
