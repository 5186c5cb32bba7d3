#include "platform/qt/tray_icon.hpp"

#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <algorithm>
#include <map>
#include <ranges>

namespace vendarilo {
namespace {

/// Qt would take "&" for the mark of a key, and what follows a tab for a shortcut.
QString literal(const std::string& text) { return QString::fromStdString(text).replace('&', "&&").replace('\t', ' '); }

/// Its entries stay from one update to the next, so that an open menu keeps its highlight.
class Menu final : public QMenu {
public:
    Menu() { setWindowTitle("Vendarilo menu"); }

    void show_items(const std::vector<TrayItem>& items) {
        std::erase_if(entries_, [&](const auto& entry) {
            return std::ranges::find(items, entry.first, &TrayItem::id) == items.end();
        });

        QAction* next = nullptr;
        for (const auto& item : std::views::reverse(items)) {
            const auto [place, is_new] = entries_.try_emplace(item.id);
            auto& [separator, action] = place->second;
            if (is_new) {
                separator.setSeparator(true);
                action.setData(QString::fromStdString(item.id));
                insertActions(next, {&separator, &action});
            }
            separator.setVisible(item.follows_separator);
            action.setText(literal(item.text));
            action.setEnabled(item.enabled);
            next = &separator;
        }
    }

private:
    struct Entry {
        QAction separator;
        QAction action;
    };

    /// By the items' ids. An action leaves the menu when it goes.
    std::map<std::string, Entry> entries_;
};

/// The system draws a mask in the menu bar's own colour.
QIcon template_icon() {
    QIcon icon(":/icons/tray.png");
    icon.setIsMask(true);
    return icon;
}

}  // namespace

struct QtTrayIcon::Parts {
    Menu menu;
    QSystemTrayIcon icon{template_icon()};
};

QtTrayIcon::QtTrayIcon(QtEventLoop& loop) {
    loop.on_close([this] { parts_.reset(); });
}

QtTrayIcon::~QtTrayIcon() = default;

Result<> QtTrayIcon::create(const std::string& tooltip, Handlers handlers) {
    parts_ = std::make_unique<Parts>();
    auto* const menu = &parts_->menu;
    QObject::connect(menu, &QMenu::triggered, [chosen = std::move(handlers.item_chosen)](const QAction* action) {
        chosen(action->data().toString().toStdString());
    });

    // Not the icon's context menu, which macOS opens on a left click too.
    QObject::connect(&parts_->icon, &QSystemTrayIcon::activated,
                     [menu, clicked = std::move(handlers.clicked)](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger) clicked();
                         if (reason == QSystemTrayIcon::Context) menu->popup(QCursor::pos());
                     });
    parts_->icon.setToolTip(QString::fromStdString(tooltip));
    parts_->icon.show();
    return {};
}

void QtTrayIcon::set_menu(const std::vector<TrayItem>& items) {
    if (parts_) parts_->menu.show_items(items);
}

}  // namespace vendarilo
