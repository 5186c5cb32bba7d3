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

void TrayHost::click_icon(int button) const {
    const auto is_docked = [&] {
        return contains(session_.output_of("xwininfo", {"-tree", "-id", display_.window_id(panel)}), "Vendarilo");
    };
    if (!eventually(is_docked)) abandon("the icon did not come to the tray");
    const auto bounds = display_.bounds_of(panel);
    display_.click(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2, button);
}

void TrayHost::choose(int place) const {
    open_menu();
    for (int step = 0; step < place; ++step) display_.press("Down");
    close_menu_with("Return");
}

std::string TrayHost::look_at_menu(const std::string& screenshot) const {
    const auto seen = open_menu();
    display_.screenshot(screenshot);
    close_menu_with("Escape");
    return seen;
}

std::string TrayHost::open_menu() const {
    click_icon(3);
    const auto signature = [&] {
        return session_.output_of("import", {"-window", display_.window_id(menu), "-format", "%k %#", "info:"});
    };
    // A menu that has not been painted yet is of one colour, and keys pressed then may miss it.
    std::string seen;
    if (!eventually([&] { return !(seen = signature()).starts_with("1 "); })) abandon("the menu stayed blank");
    return seen;
}

void TrayHost::close_menu_with(const std::string& key) const {
    display_.press(key);
    if (!eventually([&] { return !display_.shows(menu); })) abandon("the tray's menu stayed open");
}

}  // namespace vendarilo::test
