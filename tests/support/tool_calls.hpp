#pragma once

#include <string>
#include <vector>

#include "base/files.hpp"

namespace vendarilo::test {

/// The calls that a stand-in tool has noted in a home folder, each with tabs between its arguments.
inline std::vector<std::string> recorded_calls(const Path& home, const std::string& tool) {
    const auto text = read_file(home / ".stand-ins" / (tool + ".calls")).value_or("");
    const auto lines = split(text, '\n');
    return {lines.begin(), lines.end() - 1};
}

}  // namespace vendarilo::test
