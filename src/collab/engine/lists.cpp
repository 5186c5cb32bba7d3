/*
 * Writes up to two JSON lists for one engine call and ties the files to the life of the object
 * that names them.
 */
#include "collab/engine/lists.hpp"

#include "base/digest.hpp"
#include "base/files.hpp"
#include "base/json_file.hpp"

namespace vendarilo::collab::engine {

Result<Lists> Lists::write(const Path& folder, const std::vector<PluginMissing>& absent,
                           const std::vector<Json>& stale) {
    const auto id = random_id();
    Lists lists;
    // The path is stored before the write, so if that fails, the destructor still removes whatever
    // was left.
    if (!absent.empty()) TRY(write_json(lists.absent_.emplace(folder / fmt::format("absent-{}.json", id)), absent));
    if (!stale.empty()) TRY(write_json(lists.stale_.emplace(folder / fmt::format("stale-{}.json", id)), stale));
    return lists;
}

// A moved-from optional still holds a value, so the source is emptied; otherwise its destructor
// would delete the new owner's files.
Lists::Lists(Lists&& other) noexcept
    : absent_(std::exchange(other.absent_, {})), stale_(std::exchange(other.stale_, {})) {}

Lists::~Lists() {
    if (absent_) std::ignore = remove_item(*absent_);
    if (stale_) std::ignore = remove_item(*stale_);
}

}  // namespace vendarilo::collab::engine
