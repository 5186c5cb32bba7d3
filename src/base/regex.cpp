/*
 * Wraps PCRE2: the constructor compiles the pattern once, and replace_all runs the compiled code
 * over a text without changing it. A pattern that does not compile throws, while a failed
 * replacement comes back as a Result, both worded by describe.
 */
#include "base/regex.hpp"

#include <array>
#include <stdexcept>

// Has to stand before the include, since pcre2.h chooses its names and types by it.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace vendarilo {
namespace {

// An empty view may hold a null pointer, which is not passed on.
PCRE2_SPTR units(std::string_view text) { return reinterpret_cast<PCRE2_SPTR>(text.empty() ? "" : text.data()); }

std::string describe(int error) {
    std::array<char, 256> text{};
    pcre2_get_error_message(error, reinterpret_cast<PCRE2_UCHAR*>(text.data()), text.size());
    return text.data();
}

}  // namespace

Regex::Regex(std::string_view pattern) : code_(nullptr, &pcre2_code_free) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_.reset(pcre2_compile(units(pattern), pattern.size(), PCRE2_UTF | PCRE2_UCP, &error, &offset, nullptr));
    if (!code_)
        throw std::invalid_argument(fmt::format("{} at {} of the pattern {}", describe(error), offset, pattern));
}

Result<std::string> Regex::replace_all(std::string_view text, std::string_view replacement) const {
    constexpr auto options = PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_UNSET_EMPTY | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH;
    std::string replaced;
    PCRE2_SIZE size = text.size() + 1;
    int outcome = PCRE2_ERROR_NOMEMORY;
    // When the buffer is too small, the first try tells the size for the second.
    for (int tries = 0; tries < 2 && outcome == PCRE2_ERROR_NOMEMORY; ++tries) {
        replaced.resize(size);
        outcome =
            pcre2_substitute(code_.get(), units(text), text.size(), 0, options, nullptr, nullptr, units(replacement),
                             replacement.size(), reinterpret_cast<PCRE2_UCHAR*>(replaced.data()), &size);
    }
    if (outcome < 0) return fail(describe(outcome));
    // On success size is the length without the closing zero. Replacing each "a" of "aaa" by "bb"
    // starts with 4 units, is told 7, and ends with 6.
    replaced.resize(size);
    return replaced;
}

}  // namespace vendarilo
