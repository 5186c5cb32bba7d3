/*
 * Keeps a JSON list in the project's meta folder, in which track, format, device and instance
 * number identify an item. An add reads the whole list, extends it and writes it back, so two
 * writers must not overlap.
 */
#include "collab/carried/carried.hpp"

#include <algorithm>

#include "base/files.hpp"
#include "base/json_file.hpp"
#include "collab/store/folder.hpp"

namespace vendarilo::collab::carried {
namespace {

/// "n" tells several instances of one plug-in on one track apart.
auto key(const Json& item) {
    const auto text = [&](std::string_view name) { return text_of(member(item, name)).value_or(""); };
    // An item without "n" counts as instance 1 and so equals one that says 1.
    return std::tuple{text("track"), text("format"), text("device"), integer_of(member(item, "n")).value_or(1)};
}

}  // namespace

Path file(const Path& folder) { return meta_dir(folder) / "carried.json"; }

std::vector<Json> stale(const Path& folder) { return read_json_or_default<std::vector<Json>>(file(folder)); }

Result<> add(const Path& folder, const std::vector<Json>& items) {
    if (items.empty()) return {};
    auto listed = TRY(read_json_to_change<std::vector<Json>>(file(folder)));
    for (const auto& item : items) {
        // The list grows as the loop runs, so a repeat within the new items is dropped too.
        if (std::ranges::find(listed, key(item), key) == listed.end()) listed.push_back(item);
    }
    return write_json(file(folder), listed);
}

void clear(const Path& folder) { std::ignore = remove_item(file(folder)); }

}  // namespace vendarilo::collab::carried
