/*
 * Shows a tray icon with a menu, both held from `create` until the event loop closes; outside that
 * time `set_menu` does nothing.
 */
#pragma once

#include <memory>

#include "host/tray_icon.hpp"
#include "platform/qt/event_loop.hpp"

namespace vendarilo {

class QtTrayIcon final : public TrayIcon {
public:
    explicit QtTrayIcon(QtEventLoop& loop);
    ~QtTrayIcon() override;

    Result<> create(const std::string& tooltip, Handlers handlers) override;
    void set_menu(const std::vector<TrayItem>& items) override;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace vendarilo
