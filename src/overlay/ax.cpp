/*
 * Reads another application's interface through accessibility elements and turns the answers into
 * plain nodes and rectangles. The attribute names are prepared once, on construction, and reused
 * for each child and each frame. Requests that fail yield empty results, not errors, so a caller
 * cannot tell a failed read from an element without children.
 */
#include "overlay/ax.hpp"

namespace vendarilo::overlay {
namespace {

/// A busy Live holds up the overlay no longer than this for one request.
constexpr double messaging_timeout_seconds = 0.25;

/// The places of the child attributes in an answer.
enum ChildAttribute : std::size_t { Role, Subrole, Title, Description, Position, Size, Value, ChildAttributeCount };

// The view points into `value`, which must outlive it. Any other kind of value reads as empty
// text.
std::string_view string_of(const AxValue& value) {
    const auto* const text = std::get_if<std::string>(&value);
    return text ? std::string_view(*text) : std::string_view();
}

std::optional<Rect> frame_of(const AxValue& position, const AxValue& size) {
    const auto* const corner = std::get_if<ScreenPoint>(&position);
    const auto* const extent = std::get_if<ScreenSize>(&size);
    if (!corner || !extent) return std::nullopt;
    return rounded(*corner, *extent);
}

RawNode raw_child(AxHandle child, std::vector<AxValue> values) {
    // Pads a short answer with empty values, so that each index below exists and a missing
    // attribute reads as empty.
    values.resize(ChildAttributeCount);
    const auto role = string_of(values[Role]);
    return {.name = ax_name(role, string_of(values[Title]), string_of(values[Description]), string_of(values[Value])),
            .element = std::move(child),
            .rect = frame_of(values[Position], values[Size]).value_or(Rect{}),
            .type = ax_type(role, string_of(values[Subrole]))};
}

}  // namespace

// The application must not be null, since its names are prepared here through the member, which
// therefore has to be initialised first. The order of the child names must match ChildAttribute,
// as the answers are read by position.
Ax::Ax(AxHandle application, std::int32_t process_id)
    : application_(std::move(application)),
      process_id_(process_id),
      child_attributes_(
          application_->names({"AXRole", "AXSubrole", "AXTitle", "AXDescription", "AXPosition", "AXSize", "AXValue"})),
      frame_attributes_(application_->names({"AXPosition", "AXSize"})) {}

std::unique_ptr<Ax> Ax::of_process(Accessibility& accessibility, std::int32_t process_id) {
    auto application = accessibility.application(process_id, messaging_timeout_seconds);
    return application ? std::make_unique<Ax>(std::move(application), process_id) : nullptr;
}

AxHandle Ax::main_window() const {
    const auto value = application_->attribute("AXMainWindow");
    const auto* const window = std::get_if<AxHandle>(&value);
    return window ? *window : nullptr;
}

std::vector<RawNode> Ax::read(const AxElement& element) const {
    const auto value = element.attribute("AXChildren");
    const auto* const children = std::get_if<std::vector<AxHandle>>(&value);
    if (!children) return {};

    std::vector<RawNode> read;
    for (const auto& child : *children) {
        if (!child) continue;
        // One request fetches all the attributes of a child. A child whose request fails is left
        // out, so the result can be shorter than the list of children and its indexes need not
        // match.
        if (auto values = child->attributes(*child_attributes_)) read.push_back(raw_child(child, *std::move(values)));
    }
    return read;
}

std::optional<Rect> Ax::rect(const AxElement& element) const {
    const auto values = element.attributes(*frame_attributes_);
    // Both values are needed: a position without a size gives no rectangle.
    if (!values || values->size() < 2) return std::nullopt;
    return frame_of((*values)[0], (*values)[1]);
}

}  // namespace vendarilo::overlay
