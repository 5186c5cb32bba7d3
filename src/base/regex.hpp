#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/result.hpp"

struct pcre2_real_code_8;

namespace vendarilo {

/// A compiled pattern whose classes and word boundaries know Unicode. Threads may share it.
class Regex {
public:
    /// Patterns are constants of the program, so one that does not compile is a bug, and throws.
    explicit Regex(std::string_view pattern);

    /// Replaces every match. "${name}" in the replacement is that group's text, or nothing when the group took no
    /// part. Fails when the text is not UTF-8 or the search is too costly.
    Result<std::string> replace_all(std::string_view text, std::string_view replacement) const;

private:
    std::unique_ptr<pcre2_real_code_8, void (*)(pcre2_real_code_8*)> code_;
};

}  // namespace vendarilo
