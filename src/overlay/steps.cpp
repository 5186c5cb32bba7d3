/*
 * Brings types and names of elements into the form that paths compare. ax_type and ax_name
 * translate what the accessibility interface reports, while short_name and bare_name cut a name
 * down, the first for use in a step and the second for looser comparison.
 */
#include "overlay/steps.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "base/text.hpp"

namespace vendarilo::overlay {
namespace {

using enum ControlType;

constexpr std::size_t longest_short_name = 80;

constexpr auto types_of_roles = std::to_array<std::pair<std::string_view, ControlType>>({
    {"AXButton", Button},
    {"AXColorWell", Button},
    {"AXMenuButton", Button},
    {"AXDisclosureTriangle", Button},
    {"AXCheckBox", CheckBox},
    {"AXComboBox", ComboBox},
    {"AXPopUpButton", ComboBox},
    {"AXTextArea", Edit},
    {"AXTextField", Edit},
    {"AXLink", Hyperlink},
    {"AXImage", Image},
    {"AXList", List},
    {"AXMenu", Menu},
    {"AXMenuBar", MenuBar},
    {"AXMenuItem", MenuItem},
    {"AXMenuBarItem", MenuItem},
    {"AXBusyIndicator", ProgressBar},
    {"AXLevelIndicator", ProgressBar},
    {"AXProgressIndicator", ProgressBar},
    {"AXRadioButton", RadioButton},
    {"AXScrollBar", ScrollBar},
    {"AXSlider", Slider},
    {"AXStepper", Spinner},
    {"AXIncrementor", Spinner},
    {"AXTabGroup", Tab},
    {"AXHeading", Text},
    {"AXStaticText", Text},
    {"AXToolbar", ToolBar},
    {"AXOutline", Tree},
    {"AXRow", DataItem},
    {"AXCell", DataItem},
    {"AXGroup", Group},
    {"AXRadioGroup", Group},
    {"AXWindow", Window},
    {"AXSplitGroup", Pane},
    {"AXScrollArea", Pane},
    {"AXLayoutArea", Pane},
    {"AXTable", Table},
    {"AXGrid", Table},
    {"AXSplitter", Separator},
});

std::string_view without_state(std::string_view name) { return name.substr(0, name.find(state_separator)); }

}  // namespace

bool Step::is_unnamed_container() const { return name.empty() && (type == Custom || type == Group || type == Pane); }

// Takes the path by value, so the caller's own stays as it was and can be extended again for a
// sibling.
Steps extended(Steps path, Step step) {
    path.push_back(std::move(step));
    return path;
}

ControlType ax_type(std::string_view role, std::string_view subrole) {
    // Must come before the table, in which every AXRow is a DataItem.
    if (role == "AXRow" && subrole == "AXOutlineRow") return TreeItem;
    for (const auto& [known, type] : types_of_roles) {
        if (known == role) return type;
    }
    return Custom;
}

std::string ax_name(std::string_view role, std::string_view title, std::string_view description,
                    std::string_view value) {
    // Trimming only decides whether there is a name; the title is returned with its spaces.
    if (!trim(title).empty()) return std::string(title);
    if (!trim(description).empty()) return std::string(description);
    return role == "AXStaticText" ? std::string(value) : std::string();
}

std::string short_name(ControlType type, std::string_view name) {
    if (is_row(type)) name = without_state(name);

    std::size_t characters = 0;
    std::size_t units = 0;
    // Each code point takes at least one UTF-16 unit, so no more than 80 need counting. One above
    // 0xFFFF takes two and is never split: after 79 units it would make 81, so the name ends
    // before it.
    for (const auto character : code_points(first_characters(name, longest_short_name))) {
        units += character > 0xFFFF ? 2 : 1;
        if (units > longest_short_name) break;
        ++characters;
    }
    return std::string(first_characters(name, characters));
}

// The state is cut off before trimming, so that a space in front of the separator goes too: " Bass
// , Armed" becomes "bass".
std::string bare_name(std::string_view name) { return to_lower(trim(without_state(name))); }

}  // namespace vendarilo::overlay
