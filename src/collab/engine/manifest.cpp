/*
 * Works out which Live release saved a set, from the recorded field or else from free text.
 */
#include "collab/engine/manifest.hpp"

#include <algorithm>

namespace vendarilo::collab::engine {
namespace {

constexpr std::string_view digits = "0123456789";

std::size_t end_of_digits(std::string_view text, std::size_t start) {
    // A number that ends the text gives npos, which is cut to the text's length.
    return std::min(text.find_first_not_of(digits, start), text.size());
}

}  // namespace

std::optional<std::string> release_of(std::string_view version) {
    // In "Live 12 Suite 11.3.4", 12 has no point after it, so the search goes on and gives "11.3".
    for (auto major = version.find_first_of(digits); major != std::string_view::npos;) {
        const auto point = end_of_digits(version, major);
        if (version.substr(point).starts_with('.')) {
            const auto end = end_of_digits(version, point + 1);
            // A point without digits after it, as in "12.x", does not count.
            if (end > point + 1) return std::string(version.substr(major, end - major));
        }
        major = version.find_first_of(digits, point);
    }
    return std::nullopt;
}

std::optional<std::string> Live::known_release() const {
    if (!release.empty()) return release;
    return release_of(creator);
}

}  // namespace vendarilo::collab::engine
