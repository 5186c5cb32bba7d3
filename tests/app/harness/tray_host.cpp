/*
 * Runs a tray program in the computer's session and works the application's icon and menu with
 * real clicks and keys. Opening the menu means waiting for the icon, clicking it with the right
 * button and waiting until the menu is painted. `choose` and `look_at_menu` both close it again,
 * so each call begins without an open menu.
 */
#include "tests/app/harness/tray_host.hpp"

namespace vendarilo::test {
namespace {

constexpr auto panel = "panel";
constexpr auto menu = "Vendarilo menu";

}  // namespace

TrayHost::TrayHost(RealComputer& computer) : session_(computer.session), display_(computer.display) {
    session_.start("trayer",
                   {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "32", "--height", "32"});
    display_.window_id(panel);
}

void TrayHost::click_icon(int button, std::source_location where) const {
    // The docked icon is a window inside the panel's, so it shows up in the panel's window tree.
    const auto is_docked = [&] {
        return contains(session_.output_of("xwininfo", {"-tree", "-id", display_.window_id(panel, where)}, where),
                        "Vendarilo");
    };
    if (!eventually(is_docked, where)) abandon("the icon did not come to the tray", where);
    const auto bounds = display_.bounds_of(panel, where);
    display_.click(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2, button, where);
}

void TrayHost::choose(int place, std::source_location where) const {
    open_menu(where);
    // The first Down goes to the first enabled item, so place 2 takes two presses before Return.
    for (int step = 0; step < place; ++step) display_.press("Down", where);
    close_menu_with("Return", where);
}

std::string TrayHost::look_at_menu(const std::string& screenshot, std::source_location where) const {
    const auto seen = open_menu(where);
    display_.screenshot(screenshot);
    close_menu_with("Escape", where);
    return seen;
}

std::string TrayHost::open_menu(std::source_location where) const {
    click_icon(3, where);
    const auto signature = [&] {
        // Gives the number of colours and a hash of the pixels. A blank menu starts with "1 ",
        // which a count such as 12 does not, and the hash makes menus that look different give
        // different answers.
        return session_.output_of("import", {"-window", display_.window_id(menu, where), "-format", "%k %#", "info:"},
                                  where);
    };
    // A menu that has not been painted yet is of one colour, and keys pressed then may miss it.
    std::string seen;
    if (!eventually([&] { return !(seen = signature()).starts_with("1 "); }, where)) {
        abandon("the menu stayed blank", where);
    }
    return seen;
}

void TrayHost::close_menu_with(const std::string& key, std::source_location where) const {
    display_.press(key, where);
    if (!eventually([&] { return !display_.shows(menu, where); }, where)) abandon("the tray's menu stayed open", where);
}

}  // namespace vendarilo::test
