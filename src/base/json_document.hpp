#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.hpp"

namespace vendarilo {

/// A parsed text that remembers which keys were given twice, which a `Json` value cannot.
class JsonDocument {
public:
    static constexpr std::size_t deepest_nesting = 128;

    JsonDocument() = default;
    JsonDocument(JsonDocument&&) = default;
    JsonDocument& operator=(JsonDocument&&) = default;

    static Result<JsonDocument> parse(std::string_view text);

    const Json& root() const { return root_; }
    Json take_root() && { return std::move(root_); }

    /// Removes a key of the root object and gives its value; null when there is none.
    Json take_member(std::string_view key);

    /// `object` is an object within `root()`.
    bool repeats(const Json& object, std::string_view key) const;

private:
    class Builder;

    Json root_;

    /// An object is known by the address of its map, which stays the same when its value is moved.
    std::set<std::pair<const Json::object_t*, std::string>> repeated_;

    /// Values that lost to a repeated key. They are kept so that no later object reuses an address in `repeated_`.
    std::vector<Json> replaced_;
};

}  // namespace vendarilo
