#pragma once

#include <source_location>

#include "tests/app/harness/real_computer.hpp"

namespace vendarilo::test {

/// A real tray host in the top right corner of a computer's screen, for the application's icon.
class TrayHost {
public:
    explicit TrayHost(RealComputer& computer);

    void click_icon(int button = 1, std::source_location where = std::source_location::current()) const;

    /// Opens the menu and chooses the item at this place, from 1, among those that are enabled.
    void choose(int place, std::source_location where = std::source_location::current()) const;

    /// Opens the menu, saves the screen under that name and closes the menu. The answer differs when the menu does.
    std::string look_at_menu(const std::string& screenshot,
                             std::source_location where = std::source_location::current()) const;

private:
    /// Waits until the menu is drawn, and answers what it looks like.
    std::string open_menu(std::source_location where) const;
    void close_menu_with(const std::string& key, std::source_location where) const;

    Session& session_;
    Display& display_;
};

}  // namespace vendarilo::test
