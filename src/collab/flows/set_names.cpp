/*
 * Makes file names for sets that carry a version's number or keep clear of names already taken in
 * a folder.
 */
#include "collab/flows/set_names.hpp"

#include <algorithm>

#include "base/files.hpp"
#include "collab/store/folder.hpp"

namespace vendarilo::collab::flows {
namespace {

std::string_view without_version(std::string_view stem) {
    constexpr std::string_view opening = " (v";
    const auto start = stem.rfind(opening);
    if (start == std::string_view::npos || !stem.ends_with(')')) return stem;

    auto number = stem.substr(start + opening.size());
    number.remove_suffix(1);
    // "Song (v3)" becomes "Song", while "Song (vocals)" stays whole, since "ocals" is not made of
    // digits.
    return std::ranges::all_of(number, is_ascii_digit) ? stem.substr(0, start) : stem;
}

}  // namespace

std::string versioned_name(std::string_view set_name, std::int64_t number) {
    return fitted_name(without_version(set_stem(set_name)), fmt::format(" (v{}).als", number));
}

std::string free_set_name(const Path& folder, std::string_view set_name) {
    std::string name(set_name);
    for (int number = 2; link_info(folder / name); ++number) {
        // Built from the given name each time, so the numbers do not pile up: if "Song (v4).als"
        // is taken, "Song (v4) (2).als" is tried and then "Song (v4) (3).als".
        name = fitted_name(set_stem(set_name), fmt::format(" ({}).als", number));
    }
    return name;
}

}  // namespace vendarilo::collab::flows
