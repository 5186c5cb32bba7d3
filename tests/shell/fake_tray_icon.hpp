/*
 * Stands in for the tray icon: it keeps the handlers and the latest menu, which tests read as
 * lines of text and choose from by an item's text.
 */
#pragma once

#include "host/tray_icon.hpp"
#include "tests/support/expect.hpp"

namespace vendarilo::test {

class FakeTrayIcon final : public TrayIcon {
public:
    Handlers handlers;
    std::vector<TrayItem> items;
    // Counts every call of set_menu, also one that brings the same menu.
    int updates = 0;

    Result<> create(const std::string& /*tooltip*/, Handlers given) override {
        handlers = std::move(given);
        return {};
    }

    void set_menu(const std::vector<TrayItem>& menu) override {
        items = menu;
        ++updates;
    }

    /// The menu as it reads: a disabled item in parentheses, a separator as "-".
    std::vector<std::string> lines() const {
        std::vector<std::string> shown;
        for (const auto& item : items) {
            // The separator belongs to the item after it, so one such item gives two lines.
            if (item.follows_separator) shown.emplace_back("-");
            shown.push_back(item.enabled ? item.text : "(" + item.text + ")");
        }
        return shown;
    }

    // Needs `create` first. A missing or disabled item ends in `abandon`, so no handler runs for
    // something a user could not click.
    void choose(const std::string& text) const {
        const auto item = std::ranges::find(items, text, &TrayItem::text);
        if (item == items.end() || !item->enabled) abandon("the tray's menu does not offer " + text);
        handlers.item_chosen(item->id);
    }
};

}  // namespace vendarilo::test
