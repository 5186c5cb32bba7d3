#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How an element of Live's window is named so that the name holds on another computer.
namespace vendarilo::overlay {

/// The control-type numbers of Microsoft UI Automation, in which peers exchange paths. A peer may send any other.
enum class ControlType : std::int32_t {
    Button = 50000,
    CheckBox = 50002,
    ComboBox = 50003,
    Edit = 50004,
    Hyperlink = 50005,
    Image = 50006,
    List = 50008,
    Menu = 50009,
    MenuBar = 50010,
    MenuItem = 50011,
    ProgressBar = 50012,
    RadioButton = 50013,
    ScrollBar = 50014,
    Slider = 50015,
    Spinner = 50016,
    Tab = 50018,
    Text = 50020,
    ToolBar = 50021,
    Tree = 50023,
    TreeItem = 50024,
    Custom = 50025,
    Group = 50026,
    DataItem = 50029,
    Window = 50032,
    Pane = 50033,
    Table = 50036,
    Separator = 50038,
};

constexpr bool is_row(ControlType type) { return type == ControlType::TreeItem || type == ControlType::DataItem; }

/// Names one child among its siblings.
struct Step {
    ControlType type = ControlType::Custom;

    /// The short name.
    std::string name;

    /// How many earlier siblings have the same type and short name.
    std::uint32_t index = 0;

    /// Such containers come and go between versions and systems, so a path does not rely on them.
    bool is_unnamed_container() const;

    auto operator<=>(const Step&) const = default;
};

/// A path from Live's main window down to an element; the empty one is the window.
using Steps = std::vector<Step>;

inline constexpr std::size_t longest_path = 14;

Steps extended(Steps path, Step step);

/// Where a pointer is in Live's tree.
struct Place {
    /// Both only over the Arrangement's lane; the bar only when its ruler could be measured. Bar 1 starts at 1.0.
    std::optional<double> lane_fraction;
    std::optional<double> bar;

    /// The element or track row under the pointer, and the pointer's fractions in it.
    Steps path;
    double x = 0;
    double y = 0;

    /// Inside an element x is at least 0.001.
    bool is_in_lane() const { return x == 0; }

    bool operator==(const Place&) const = default;
};

/// Live's names for the elements that the overlay has to recognise.
inline constexpr std::string_view arrangement_name = "Arrangement";
inline constexpr std::string_view track_headers_name = "Track Headers";

/// Live puts this between an element's own name and its state, as in "Bass, Armed".
inline constexpr std::string_view state_separator = ", ";

ControlType ax_type(std::string_view role, std::string_view subrole);

/// The title, else the description, else a static text's value.
std::string ax_name(std::string_view role, std::string_view title, std::string_view description,
                    std::string_view value);

/// At most 80 UTF-16 units of the name; of a row, without its state.
std::string short_name(ControlType type, std::string_view name);

/// The name without its state, trimmed and in lower case.
std::string bare_name(std::string_view name);

}  // namespace vendarilo::overlay
