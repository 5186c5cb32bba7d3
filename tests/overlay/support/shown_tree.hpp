#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>

#include "overlay/rect.hpp"
#include "standins/live/window_tree.hpp"

namespace vendarilo::test {

/// A window of plain data, shown as Accessibility elements. An element stands for a position in `window`, and so sees
/// every change that the test makes. It must outlive its elements' use.
class ShownTree {
public:
    standin::UiElement window;

    /// Raise it for another window, whose elements are not the earlier ones.
    int window_number = 0;
    bool has_main_window = true;

    /// Reads of an element's children.
    int reads = 0;
    std::function<void()> on_read;

    AxHandle application();

    /// The element that these names lead to, each at any depth below the one before. Labels do not count.
    standin::UiElement& element(std::initializer_list<std::string_view> names);
    overlay::Rect rect_of(std::initializer_list<std::string_view> names);
};

/// A request for the attributes of an element with this role fails.
inline constexpr std::string_view unreadable_role = "unreadable";

}  // namespace vendarilo::test
