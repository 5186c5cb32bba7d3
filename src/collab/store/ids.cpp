/*
 * Tests ids against a short ASCII alphabet, in which no dot, slash or space can pass, and returns
 * a valid one as an owned string.
 */
#include "collab/store/ids.hpp"

#include <algorithm>

#include "base/text.hpp"

namespace vendarilo::collab {

bool is_id(std::string_view text) {
    return !text.empty() && text.size() <= 64 &&
           std::all_of(text.begin(), text.end(), [](char c) { return is_ascii_alphanumeric(c) || c == '-'; });
}

Result<std::string> check_id(std::string_view id) {
    if (!is_id(id)) return fail("That id is not valid.");
    return std::string(id);
}

}  // namespace vendarilo::collab
