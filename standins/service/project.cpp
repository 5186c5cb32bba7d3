/*
 * Looks up versions in a project's history and adds to it. The order of `versions` carries
 * meaning: the searches for the head and for a common ancestor start at the newest end. Lookups
 * give copies, whereas `append` gives a reference into the vector, which a later `append` may
 * invalidate.
 */
#include "standins/service/project.hpp"

#include <algorithm>
#include <set>

#include "base/digest.hpp"

namespace vendarilo::standin {

std::string role_name(Role role) {
    if (role == Role::Owner) return "owner";
    return role == Role::Editor ? "editor" : "listener";
}

std::optional<Version> Project::head() const {
    const auto found = std::find_if(versions.rbegin(), versions.rend(), [](const auto& one) { return one.number; });
    if (found == versions.rend()) return std::nullopt;
    return *found;
}

std::optional<Version> Project::version(std::string_view version_id) const {
    const auto found = std::ranges::find(versions, version_id, &Version::id);
    if (found == versions.end()) return std::nullopt;
    return *found;
}

std::vector<Version> Project::versions_of_kind(std::string_view kind) const {
    auto chosen = versions;
    std::erase_if(chosen, [&](const Version& one) { return one.kind != kind; });
    return chosen;
}

// If versions 2 and 3 both have parent 1, the pass adds 1 to each set on its way and then finds it
// in both. An absent parent enters the sets as an empty optional, which equals no id. An unknown
// id leads to no result.
std::optional<std::string> Project::merge_base(const std::string& a, const std::string& b) const {
    // Parents are older than their children, so one pass from the newest version reaches every ancestor in time.
    std::set<std::optional<std::string>> from_a{a};
    std::set<std::optional<std::string>> from_b{b};
    for (auto one = versions.rbegin(); one != versions.rend(); ++one) {
        if (from_a.contains(one->id) && from_b.contains(one->id)) return one->id;
        for (auto* const reached : {&from_a, &from_b}) {
            if (reached->contains(one->id)) reached->insert({one->parent_id, one->second_parent_id});
        }
    }
    return std::nullopt;
}

std::string Project::add_blob(std::string content) {
    // The digest must be taken before the content is moved away.
    auto digest = hex(sha256(content));
    blobs[digest] = std::make_shared<const std::string>(std::move(content));
    return digest;
}

const Version& Project::append(Version version) {
    // The id counts all versions, the number only main ones: after a main version and a draft, the
    // next main version is "version-3" with number 2. Removing versions would make ids repeat.
    version.id = fmt::format("version-{}", versions.size() + 1);
    if (version.kind == "main") version.number = head().value_or(Version{}).number.value_or(0) + 1;
    return versions.emplace_back(std::move(version));
}

}  // namespace vendarilo::standin
