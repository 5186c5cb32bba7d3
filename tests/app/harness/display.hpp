#pragma once

#include <chrono>
#include <optional>
#include <source_location>
#include <string>

#include "tests/app/harness/session.hpp"

namespace vendarilo::test {

struct WindowBounds {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const WindowBounds&) const = default;
};

/// A session's own X server with a window manager, and the hands and eyes of the person in front of it. Windows go by
/// a regular expression for their whole title, and count only while they can be seen.
class Display {
public:
    static constexpr int width = 1600;
    static constexpr int height = 1000;

    explicit Display(Session& session);

    bool shows(const std::string& title, std::source_location where = std::source_location::current()) const;

    /// These wait for the window first.
    std::string window_id(const std::string& title, std::source_location where = std::source_location::current()) const;
    WindowBounds bounds_of(const std::string& title,
                           std::source_location where = std::source_location::current()) const;
    void focus(const std::string& title, std::source_location where = std::source_location::current()) const;
    void close(const std::string& title, std::source_location where = std::source_location::current()) const;

    /// To the window that has the focus. Keys as xdotool names them: "Return", "ctrl+a".
    void press(const std::string& keys, std::source_location where = std::source_location::current()) const;
    void type(const std::string& text, std::source_location where = std::source_location::current()) const;

    /// Never two clicks so close together that they make a double click.
    void click(int x, int y, int button = 1, std::source_location where = std::source_location::current()) const;

    /// Waits for a dialog, presses a key in it ("Return" confirms, "Escape" cancels) and waits until it has gone.
    void answer_dialog(const std::string& title, const std::string& key,
                       std::source_location where = std::source_location::current()) const;

    /// The same for a file or folder chooser.
    void choose(const std::string& title, const Path& choice,
                std::source_location where = std::source_location::current()) const;

    /// Saves the screen as <name>.png in the build's screenshots/.
    Path screenshot(const std::string& name) const;

private:
    std::string find(const std::string& title, std::source_location where) const;

    Session& session_;
    mutable std::optional<std::chrono::steady_clock::time_point> last_click_;
};

}  // namespace vendarilo::test
