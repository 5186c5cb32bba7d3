/*
 * Answers accessibility queries by sending requests over a local socket and turning the JSON
 * replies into attribute values. An element keeps just a path, so reading an attribute below the
 * application makes a new request and sees the present state. Child handles are built from a
 * count, without asking about the children.
 */
#include "platform/linux/stand_in_live.hpp"

#include "base/json_record.hpp"
#include "base/line_reader.hpp"
#include "base/socket.hpp"
#include "base/text.hpp"

namespace vendarilo {
namespace {

constexpr std::size_t longest_answer = std::size_t{64} * 1024;

/// The application when its path is empty, the window when it is "/", and else what those child positions lead to.
class Element final : public AxElement {
public:
    Element(StandInLive live, std::string path) : live_(std::move(live)), path_(std::move(path)) {}

    AxValue attribute(std::string_view name) const override { return value_of(describe(), name); }

    // One description serves the whole list, so the values come from a single request, in the
    // order of the names. A null description gives nothing at all, while a single missing
    // attribute gives an empty value.
    std::optional<std::vector<AxValue>> attributes(const AxNames& names) const override {
        const auto description = describe();
        if (description.is_null()) return std::nullopt;

        std::vector<AxValue> values;
        values.reserve(names.list.size());
        for (const auto& name : names.list) values.push_back(value_of(description, name));
        return values;
    }

    // Compares places in the tree, not content. The reference cast throws std::bad_cast for an
    // element of another class.
    bool is_same(const AxElement& other) const override { return dynamic_cast<const Element&>(other).path_ == path_; }

private:
    Json describe() const { return path_.empty() ? Json::object() : live_.ask({"element", path_}); }

    AxValue value_of(const Json& description, std::string_view name) const {
        if (name == "AXMainWindow" && path_.empty()) return std::make_shared<Element>(live_, "/");
        if (name == "AXChildren") return children(unsigned_of(member(description, "children")).value_or(0));
        if (const auto bounds = bounds_in(member(description, "frame"))) {
            if (name == "AXPosition") return bounds->position;
            if (name == "AXSize") return bounds->size;
        }
        if (auto text = text_of(member(description, name))) return *std::move(text);
        return {};
    }

    // A child's path is its parent's plus a position and a slash: two children of "/" become "/0/"
    // and "/1/".
    std::vector<AxHandle> children(std::uint64_t count) const {
        std::vector<AxHandle> handles;
        handles.reserve(count);
        for (std::uint64_t position = 0; position < count; ++position) {
            handles.push_back(std::make_shared<Element>(live_, fmt::format("{}{}/", path_, position)));
        }
        return handles;
    }

    StandInLive live_;
    std::string path_;
};

}  // namespace

Json StandInLive::ask(const std::vector<std::string>& request) const {
    const auto connection = connect_to_path(socket_);
    if (!connection || !connection->write_all(join(request, "\t") + '\n')) return nullptr;

    // A failed read and a connection closed without a line both end as empty text, which does not
    // parse and so gives null.
    const auto line = LineReader(*connection, longest_answer).next().value_or(std::nullopt);
    return member(parse_json(line.value_or("")).value_or(nullptr), "ok");
}

AxHandle StandInLive::application() const { return std::make_shared<Element>(*this, ""); }

std::optional<ListedWindow::Bounds> bounds_in(const Json& frame) {
    const auto numbers = from_json<std::array<double, 4>>(frame);
    if (!numbers) return std::nullopt;
    const auto [x, y, width, height] = *numbers;
    return ListedWindow::Bounds{{x, y}, {width, height}};
}

}  // namespace vendarilo
