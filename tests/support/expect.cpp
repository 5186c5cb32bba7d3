#include "tests/support/expect.hpp"

#include <algorithm>
#include <thread>

namespace vendarilo::test {

void abandon(std::string_view why, std::source_location where) {
    throw std::runtime_error(fmt::format("{}:{}: {}", where.file_name(), where.line(), why));
}

Json json(std::string_view text, std::source_location where) { return must(parse_json(text), where); }

bool eventually(const std::function<bool()>& holds) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (Duration pause = 100us; !holds(); pause = std::min<Duration>(2 * pause, 20ms)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(pause);
    }
    return true;
}

}  // namespace vendarilo::test
