#include "base/log.hpp"

#include <cstdio>
#include <tuple>

namespace vendarilo {

void write_log_line(std::string line) {
    line += '\n';
    std::ignore = std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace vendarilo
