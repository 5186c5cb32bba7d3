/*
 * Decides whether the connected script is recent enough, by turning dotted versions into lists of
 * numbers that the vector's own ordering compares.
 */
#include "collab/live_session/script_version.hpp"

#include <cstdint>
#include <vector>

#include "base/text.hpp"

namespace vendarilo::collab::live_session {
namespace {

constexpr std::string_view oldest_usable_script = "0.5.1";

/// Without the zeros at the end, so that lists of any length compare as they should.
std::vector<std::uint64_t> numbers_of(std::string_view version) {
    // "0.5.1" becomes {0, 5, 1} and "1.0.0" becomes {1}, so "1.0" and "1.0.0" are equal. Parts
    // compare as numbers and not as text, which puts "0.10" above "0.9".
    std::vector<std::uint64_t> numbers;
    for (auto part : split(version, '.')) {
        part = trim(part);
        if (part.starts_with('+')) part.remove_prefix(1);
        numbers.push_back(parse_integer<std::uint64_t>(part).value_or(0));
    }
    while (!numbers.empty() && numbers.back() == 0) numbers.pop_back();
    return numbers;
}

}  // namespace

bool version_at_least(std::string_view version, std::string_view minimum) {
    return numbers_of(version) >= numbers_of(minimum);
}

Result<> require_usable_script(const live_link::Snapshot& link) {
    // Comes first, so that a user without a connection is told to open Live and not to update.
    if (!link.connected) return fail("Open Live first.");
    if (!version_at_least(link.script_version.value_or(""), oldest_usable_script)) {
        return fail("Update the Vendarilo script first.");
    }
    return {};
}

}  // namespace vendarilo::collab::live_session
