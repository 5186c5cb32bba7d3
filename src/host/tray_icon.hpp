#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/result.hpp"

namespace vendarilo {

struct TrayItem {
    /// Names the same item from one menu to the next.
    std::string id;

    /// Plain text, never markup.
    std::string text;

    bool enabled = true;
    bool follows_separator = false;
};

/// The application's icon in the menu bar. For the main thread only; before `create`, nothing has an effect.
class TrayIcon {
public:
    struct Handlers {
        /// With the left button. The right one opens the menu.
        std::function<void()> clicked;

        std::function<void(const std::string& id)> item_chosen;
    };

    virtual ~TrayIcon() = default;

    virtual Result<> create(const std::string& tooltip, Handlers handlers) = 0;

    /// Also while the menu is open. Items come and go, and never change their order.
    virtual void set_menu(const std::vector<TrayItem>& items) = 0;
};

}  // namespace vendarilo
