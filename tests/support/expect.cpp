#include "tests/support/expect.hpp"

#include <algorithm>
#include <thread>

#include "base/log.hpp"

namespace vendarilo::test {

void abandon(std::string_view why, std::source_location where) {
    throw std::runtime_error(fmt::format("{}:{}: {}", where.file_name(), where.line(), why));
}

Json json(std::string_view text, std::source_location where) { return must(parse_json(text), where); }

bool eventually(const std::function<bool()>& holds, std::source_location where) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (Duration pause = 100us; !holds(); pause = std::min<Duration>(2 * pause, 20ms)) {
        if (std::chrono::steady_clock::now() > deadline) {
            log_line("{}:{}: waited {} s in vain", where.file_name(), where.line(), patience / 1s);
            return false;
        }
        std::this_thread::sleep_for(pause);
    }
    return true;
}

}  // namespace vendarilo::test
