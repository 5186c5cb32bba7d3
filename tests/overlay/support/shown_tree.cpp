/*
 * Serves a window of plain data through the Accessibility interface and finds elements in it by
 * name. Elements hold a path of child positions and not a pointer, and resolve it on every
 * request, so changes to the data show at once and an element may cease to exist. Tests look up
 * frames directly in the data, which neither counts as a read nor calls the read hook.
 */
#include "tests/overlay/support/shown_tree.hpp"

#include "tests/support/expect.hpp"

namespace vendarilo::test {
namespace {

using standin::UiElement;

class Element final : public AxElement {
public:
    // The window number is copied at creation. Once the tree's number is raised, this element
    // finds nothing, even if its positions still exist.
    Element(ShownTree& tree, std::vector<std::size_t> positions)
        : tree_(tree), window_number_(tree.window_number), positions_(std::move(positions)) {}

    AxValue attribute(std::string_view name) const override {
        const auto* const data = find();
        if (!data) return {};
        if (name == "AXChildren") return children(*data);
        if (name == "AXRole") return data->role;
        if (name == "AXSubrole") return data->subrole;
        if (name == "AXTitle") return data->title;
        if (name == "AXDescription") return data->description;
        if (name == "AXValue") return data->value;
        if (name == "AXPosition") return ScreenPoint{data->frame[0], data->frame[1]};
        if (name == "AXSize") return ScreenSize{data->frame[2], data->frame[3]};
        return {};
    }

    std::optional<std::vector<AxValue>> attributes(const AxNames& names) const override {
        // An element that is gone and one with the unreadable role both fail the whole request,
        // whereas a single missing attribute gives just an empty value.
        if (!find() || find()->role == unreadable_role) return std::nullopt;
        std::vector<AxValue> values;
        for (const auto& name : names.list) values.push_back(attribute(name));
        return values;
    }

    bool is_same(const AxElement& other) const override {
        // Casting to a reference throws if the other element is the application, so only elements
        // of windows may be compared here.
        const auto& same = dynamic_cast<const Element&>(other);
        return same.window_number_ == window_number_ && same.positions_ == positions_;
    }

private:
    // Follows the positions down from the window: {2, 0} is the first child of the third child,
    // and an empty list is the window itself. The pointer is good only until the tree is changed.
    const UiElement* find() const {
        if (window_number_ != tree_.window_number) return nullptr;
        const auto* found = &tree_.window;
        for (const auto position : positions_) {
            if (position >= found->children.size()) return nullptr;
            found = &found->children[position];
        }
        return found;
    }

    std::vector<AxHandle> children(const UiElement& data) const {
        ++tree_.reads;
        // The hook runs while `data` still refers into the tree, so it may advance a clock but
        // must not replace the window or its children.
        if (tree_.on_read) tree_.on_read();
        std::vector<AxHandle> handles;
        auto positions = positions_;
        // The last position serves as the loop counter, so each handle gets this element's path
        // plus its own index.
        for (positions.push_back(0); positions.back() < data.children.size(); ++positions.back()) {
            handles.push_back(std::make_shared<Element>(tree_, positions));
        }
        return handles;
    }

    ShownTree& tree_;
    int window_number_;
    std::vector<std::size_t> positions_;
};

class Application final : public AxElement {
public:
    explicit Application(ShownTree& tree) : tree_(tree) {}

    AxValue attribute(std::string_view name) const override {
        if (name != "AXMainWindow" || !tree_.has_main_window) return {};
        return std::make_shared<Element>(tree_, std::vector<std::size_t>());
    }

    // The application answers single requests only; asking it for several attributes at once
    // fails.
    std::optional<std::vector<AxValue>> attributes(const AxNames& /*names*/) const override { return std::nullopt; }

    bool is_same(const AxElement& other) const override { return &other == this; }

private:
    ShownTree& tree_;
};

// All direct children are compared before any of them is searched, so a near element wins over a
// deeper one of the same name. The title or description must match exactly, including a suffix
// such as ", Armed".
UiElement* named_below(UiElement& parent, std::string_view name) {
    for (auto& child : parent.children) {
        if (child.title == name || child.description == name) return &child;
    }
    for (auto& child : parent.children) {
        if (auto* const found = named_below(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

AxHandle ShownTree::application() { return std::make_shared<Application>(*this); }

UiElement& ShownTree::element(std::initializer_list<std::string_view> names) {
    auto* found = &window;
    for (const auto name : names) {
        found = named_below(*found, name);
        if (!found) abandon(fmt::format("the window has no \"{}\" there", name));
    }
    return *found;
}

overlay::Rect ShownTree::rect_of(std::initializer_list<std::string_view> names) {
    const auto [x, y, width, height] = element(names).frame;
    // Rounded with the overlay's own function, so that expected and actual rectangles agree.
    return overlay::rounded({x, y}, {width, height});
}

}  // namespace vendarilo::test
