#include "tests/app/harness/display.hpp"

#include <thread>

#include "base/files.hpp"
#include "tests/support/build_folders.hpp"
#include "tests/support/expect.hpp"

namespace vendarilo::test {
namespace {

/// Two presses closer together than this are one double click to the desktop (Qt's default is 400 ms), and the tray
/// icon takes a double click with the right button for nothing at all. Kept a little longer, for the X server's own
/// time stamps.
constexpr auto double_click_time = 600ms;

}  // namespace

Display::Display(Session& session) : session_(session) {
    // The server picks a free display and prints its number once it takes connections.
    const auto number_file = session.scratch / "display";
    const auto server = fmt::format(R"(exec Xvfb -displayfd 3 -noreset -screen 0 {}x{}x24 3>"$0")", width, height);
    session.start("sh", {"-c", server, number_file});
    if (!eventually([&] { return content_of(number_file).ends_with('\n'); })) abandon(session.log_of("sh"));
    session.environment["DISPLAY"] = fmt::format(":{}", trim(content_of(number_file)));

    const auto managed = session.scratch / "managed";
    session.start("openbox", {"--startup", "touch " + managed.string()});
    if (!eventually([&] { return path_exists(managed); })) abandon(session.log_of("openbox"));
}

std::string Display::find(const std::string& title, std::source_location where) const {
    // Of several, the uppermost comes last.
    const auto found = session_.run("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"}, where);
    return std::string(split(trim(found.output), '\n').back());
}

bool Display::shows(const std::string& title, std::source_location where) const { return !find(title, where).empty(); }

std::string Display::window_id(const std::string& title, std::source_location where) const {
    std::string id;
    if (!eventually([&] { return !(id = find(title, where)).empty(); }, where)) {
        abandon("no window is called " + title, where);
    }
    return id;
}

WindowBounds Display::bounds_of(const std::string& title, std::source_location where) const {
    const auto report = session_.output_of("xwininfo", {"-id", window_id(title, where)}, where);
    const auto number = [&](std::string_view label) {
        return std::stoi(report.substr(report.find(label) + label.size()));
    };
    return {number("Absolute upper-left X:"), number("Absolute upper-left Y:"), number("Width:"), number("Height:")};
}

void Display::focus(const std::string& title, std::source_location where) const {
    const auto has_focus = [&] {
        const auto id = window_id(title, where);
        return trim(session_.run("xdotool", {"windowactivate", id, "getwindowfocus"}, where).output) == id;
    };
    if (!eventually(has_focus, where)) abandon("the focus did not go to " + title, where);
}

void Display::close(const std::string& title, std::source_location where) const {
    focus(title, where);
    press("alt+F4", where);
}

void Display::press(const std::string& keys, std::source_location where) const {
    session_.output_of("xdotool", {"key", keys}, where);
}

void Display::type(const std::string& text, std::source_location where) const {
    session_.output_of("xdotool", {"type", "--", text}, where);
}

void Display::click(int x, int y, int button, std::source_location where) const {
    // A hand that means two clicks leaves the time of a double click between them, as a person does.
    if (last_click_) std::this_thread::sleep_until(*last_click_ + double_click_time);
    last_click_ = std::chrono::steady_clock::now();
    session_.output_of("xdotool", {"mousemove", std::to_string(x), std::to_string(y), "click", std::to_string(button)},
                       where);
}

void Display::answer_dialog(const std::string& title, const std::string& key, std::source_location where) const {
    focus(title, where);
    const auto id = window_id(title, where);
    press(key, where);
    if (!eventually([&] { return find(title, where) != id; }, where)) {
        abandon("the dialog stayed open: " + title, where);
    }
}

void Display::choose(const std::string& title, const Path& choice, std::source_location where) const {
    focus(title, where);
    type(choice, where);
    answer_dialog(title, "Return", where);
}

Path Display::screenshot(const std::string& name) const {
    const auto file = program_folder().parent_path() / "screenshots" / (name + ".png");
    must(create_folders(file.parent_path()));
    session_.output_of("import", {"-window", "root", file});
    return file;
}

}  // namespace vendarilo::test
