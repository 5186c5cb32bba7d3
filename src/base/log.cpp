#include "base/log.hpp"

#include <cstdio>
#include <tuple>

#include "base/text.hpp"

namespace vendarilo {
namespace {

/// Lines often quote what others sent, which can be of any length.
constexpr std::size_t longest_line = 4096;

}  // namespace

void write_log_line(std::string line) {
    if (const auto kept = first_characters(line, longest_line); kept.size() < line.size()) {
        line = fmt::format("{} … ({} bytes more)", kept, line.size() - kept.size());
    }
    line += '\n';
    std::ignore = std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace vendarilo
