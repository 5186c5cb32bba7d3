#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "base/guarded.hpp"
#include "standins/live/control_socket.hpp"
#include "standins/live/window_tree.hpp"

namespace vendarilo::standin {

/// What macOS would say about the stand-in Live: whether it is in front, its window and what is in it, the mouse, and
/// the Accessibility permission. The application's Linux platform asks for it over the control socket, where people
/// can change it too. Any thread may use it.
class Desktop {
public:
    struct State {
        bool in_front = true;

        /// The permission to read the window and to press keys, and how often the application has prompted for it.
        bool trusted = true;
        int prompts = 0;

        std::array<double, 2> mouse{};
        bool button_down = false;
    };

    using KeyHandler = std::function<void(std::uint16_t key_code, std::uint64_t modifiers)>;

    Guarded<State> state;

    void set_layout(const WindowLayout& layout) { window_.exchange(window_tree(layout)); }

    /// `on_key` gets the keys that the application presses while it may and Live is in front.
    void add_requests(ControlSocket& control, KeyHandler on_key);

private:
    Json overview() const;

    /// The path is the positions of the children from the window down, as "/0/2"; "/" is the window.
    Result<Json> describe(std::string_view path) const;

    Guarded<UiElement> window_{window_tree({})};
};

}  // namespace vendarilo::standin
